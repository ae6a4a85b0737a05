// The fluid on llvmpipe: real passes, read back and checked against the physics.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>

#include "gpu/GpuTestContext.h"
#include "platform/gpu/GlObjects.h"
#include "unit/simulation/SimHarness.h"

namespace {
// A copy of a target in main memory, four floats per texel, row after row. Later passes don't
// change it, so a field read before a pass can be compared with one read after. The caller keeps
// x, y and c in range.
struct Field {
    int w, h;
    std::vector<float> rgba;
    float at(int x, int y, int c) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + c]; }
};
Field read(const RenderTarget& t) { return {t.width(), t.height(), Graphics::readPixels(t)}; }

// Dye amount (red channel) and its centre of mass in pixels.
struct Mass { double total = 0, x = 0, y = 0; };
// Each texel's position is weighted by its dye: 1 at x = 10 and 3 at x = 20 give a total of 4 and
// a centre at 70 / 4 = 17.5.
Mass mass(const Field& f) {
    Mass m;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            double v = f.at(x, y, 0);
            m.total += v, m.x += v * x, m.y += v * y;
        }
    // An empty field keeps its centre at 0, 0 instead of dividing by zero.
    if (m.total > 0) m.x /= m.total, m.y /= m.total;
    return m;
}

// The root mean square of the divergence by central differences, with x velocity in channel 0 and
// y velocity in channel 1. Where the x velocity grows by 1 per texel and the y velocity is
// constant, d is 0.5 × 2 = 1.
double rmsDivergence(const Field& v) {
    double sum = 0;
    int n = 0;
    // The outermost texels lack a neighbour on one side and are left out, so the grid must be at
    // least 3 × 3.
    for (int y = 1; y < v.h - 1; ++y)
        for (int x = 1; x < v.w - 1; ++x) {
            double d = 0.5 * (v.at(x + 1, y, 0) - v.at(x - 1, y, 0) + v.at(x, y + 1, 1) - v.at(x, y - 1, 1));
            sum += d * d, ++n;
        }
    return std::sqrt(sum / n);
}

// A disc of red dye (value 1) of radius r texels around (cx, cy) in the dye grid.
void dyeDisc(RenderTarget& t, float cx, float cy, float r) {
    std::vector<float> px(static_cast<size_t>(t.width()) * t.height() * 4, 0);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            float* p = &px[(static_cast<size_t>(y) * t.width() + x) * 4];
            // Distance is measured from the texel's centre, hence the half. Everything outside the
            // disc becomes black, so earlier dye is replaced.
            p[0] = std::hypot(x + 0.5f - cx, y + 0.5f - cy) < r ? 1.0f : 0.0f;
            p[3] = 1;
        }
    t.upload(px);
}

// The same velocity in every texel, which has no divergence away from the borders.
void uniformVelocity(RenderTarget& t, float u, float v) {
    std::vector<float> px(static_cast<size_t>(t.width()) * t.height() * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = u, px[i + 1] = v;
    t.upload(px);
}

class FluidPhysics : public testing::Test {
protected:
    // The context must exist before a test builds its harness, whose targets live on the GPU.
    void SetUp() override { GpuTestContext::ensure(); }

    // A small portrait screen: dye 120 × 260 and simulation 30 × 65 at these settings.
    std::unique_ptr<SimHarness> make(const char* borders = "Walls", int durability = 4) {
        auto h = std::make_unique<SimHarness>(240, 520, true);
        // Both values are the long side; the short one follows the window's shape: 260 × 240 / 520
        // = 120 and 65 × 240 / 520 = 30. The expected distances in the tests depend on the
        // resulting ratio of 4.
        h->setList("Fluid", "Resolution", 260);
        h->setList("Fluid", "Complexity", 65);
        h->setList("Fluid", "Borders", borders);
        h->set("Fluid", "Durability", durability);
        h->set("Fluid", "Vorticity", 0);
        h->set("Fluid", "Speed", 1);
        h->set("Fluid", "Movement durability", 2.2);
        h->begin();
        return h;
    }
};
}  // namespace

TEST_F(FluidPhysics, FreshPairsReadOpaqueBlack) {
    auto h = make();
    // Both halves of each pair are read, since either may be the one a pass samples first.
    for (auto* pair : {h->sim->density.get(), h->sim->velocity.get(), h->sim->pressure.get()})
        for (auto* target : {pair->A.get(), pair->B.get()}) {
            Field f = read(*target);
            ASSERT_FALSE(f.rgba.empty());
            for (int c : {0, 1, 2}) EXPECT_EQ(f.at(target->width() / 2, target->height() / 3, c), 0) << target->name();
            EXPECT_EQ(f.at(0, 0, 3), 1) << target->name();
        }
}

TEST_F(FluidPhysics, ASplatLandsUnderTheFingerOnTheDisplayedPicture) {
    auto h = make();
    Finger finger;
    // Equal positions mean a finger at rest, so the brightest spot is expected right where it
    // touches.
    finger.currentPosition = finger.previousPosition = {60, 400};  // bottom-left origin, as fingers are
    h->sim->Splat(finger, "default");
    h->sim->display();
    h->frame();  // the fixed step binds result to the plane
    // The target has the window's size, so its texel coordinates can be compared directly with the
    // finger's.
    RenderTarget screen(240, 520, RenderTextureFormat::ARGBHalf);
    screen.create();
    h->plane->draw(240, 520, screen.framebuffer());
    Field shown = read(screen);
    int bestX = 0, bestY = 0;
    // The channels are summed so that the splat's colour does not matter. Starting below zero
    // picks a texel even in a black picture, which the check on the brightness then rejects.
    float best = -1;
    for (int y = 0; y < shown.h; ++y)
        for (int x = 0; x < shown.w; ++x) {
            float v = shown.at(x, y, 0) + shown.at(x, y, 1) + shown.at(x, y, 2);
            if (v > best) best = v, bestX = x, bestY = y;
        }
    EXPECT_GT(best, 0.1f);
    EXPECT_NEAR(bestX, 60, 3);
    EXPECT_NEAR(bestY, 400, 3);
}

TEST_F(FluidPhysics, ProjectionRemovesMostOfTheDivergence) {
    auto h = make();
    h->set("Fluid", "Splat Force", 1);
    h->sim->resChanged();
    Finger finger;
    finger.previousPosition = {100, 250};
    finger.currentPosition = {130, 270};
    h->sim->velocitySplash(finger);
    double before = rmsDivergence(read(h->sim->velocity->Get()));
    ASSERT_GT(before, 0);
    // The order matters: the divergence is the source for the pressure solve, which starts from a
    // cleared field, and the gradient can be subtracted only once the pressure is known.
    h->sim->addDivergence();
    h->sim->clearPressure();
    h->sim->addPressure();
    h->sim->velocityGradientSubstract();
    double after = rmsDivergence(read(h->sim->velocity->Get()));
    EXPECT_LT(after, before * 0.3) << before << " -> " << after;
}

TEST_F(FluidPhysics, DyeMovesByVelocityTimesTimeStep) {
    auto h = make();
    RenderTarget& dye = h->sim->density->Get();
    // The disc starts in the middle of the 120 × 260 grid and moves about 12 texels, so the
    // borders play no part.
    dyeDisc(dye, 60, 130, 8);
    uniformVelocity(h->sim->velocity->Get(), 30, -15);  // simulation texels per second
    // The pass is called by hand, outside a frame, so the test sets its time step itself.
    h->sim->smat->setFloat("dt", 0.1f);
    Mass start = mass(read(dye));
    h->sim->addDensityAdvection();
    // The pair is asked again for its current half, because the advection may have written to the
    // other one.
    Mass end = mass(read(h->sim->density->Get()));
    // 3 simulation texels right and 1.5 down; a simulation texel is 4 dye texels here.
    EXPECT_NEAR(end.x - start.x, 12, 1);
    EXPECT_NEAR(end.y - start.y, -6, 1);
    EXPECT_NEAR(end.total, start.total, start.total * 0.02);
}

TEST_F(FluidPhysics, WallsKeepTheDyeInAndConnectedWrapsIt) {
    for (const char* borders : {"Walls", "Connected"}) {
        auto h = make(borders);
        dyeDisc(h->sim->density->Get(), 100, 130, 8);
        bool walls = std::string(borders) == "Walls";
        if (walls) {
            // A finger pushes the dye hard into the right wall.
            h->set("Fluid", "Splat Force", 1);
            Finger finger;
            // Bottom-left origin and a mirrored picture: moving left on screen pushes texture x up.
            finger.previousPosition = {240 - 170, 260};
            finger.currentPosition = {240 - 200, 260};
            // In the texture the finger goes from 170 to 200 of 240, which is 85 to 100 in the dye
            // grid: the push ends at the disc's centre.
            h->sim->velocitySplash(finger);
        } else {
            uniformVelocity(h->sim->velocity->Get(), 40, 0);  // periodic flow: divergence-free as it is
        }
        for (int i = 0; i < 60; ++i) h->frame();
        Field dye = read(h->sim->density->Get());
        double left = 0, total = 0;
        for (int y = 0; y < dye.h; ++y)
            for (int x = 0; x < dye.w; ++x) {
                total += dye.at(x, y, 0);
                // The left third of the grid. From x = 100 the short way there is over the right
                // edge, which only connected borders allow.
                if (x < 40) left += dye.at(x, y, 0);
            }
        // The disc's area, about 201 texels of value 1, is the dye at the start.
        double disc = 3.14159 * 64;
        EXPECT_GT(total, 0.8 * disc) << borders;
        if (walls) EXPECT_LT(left, 0.02 * total) << "dye came through the wall";
        else EXPECT_GT(left, 0.2 * total) << "dye did not come round";
    }
}

TEST_F(FluidPhysics, LargerDurabilityKeepsMoreDye) {
    std::vector<double> kept;
    for (int durability : {1, 3}) {
        auto h = make("Walls", durability);
        dyeDisc(h->sim->density->Get(), 60, 130, 10);
        double start = mass(read(h->sim->density->Get())).total;
        for (int i = 0; i < 30; ++i) h->frame();
        // Dividing by the run's own start makes this the share that survived 30 frames.
        kept.push_back(mass(read(h->sim->density->Get())).total / start);
    }
    EXPECT_LT(kept[0], kept[1]);
    // The order alone would also hold if both runs had lost nearly everything.
    EXPECT_GT(kept[1], 0.5);
}

TEST_F(FluidPhysics, NoGpuObjectsAreMadeInTheSteadyState) {
    auto h = make("Connected");
    Finger finger;
    finger.previousPosition = {100, 100};
    finger.currentPosition = {110, 120};
    // Objects made on a frame's first use belong in the baseline. The first splat comes after the
    // count, so it may not add any either.
    h->frame();
    size_t pool = RenderTargetPool::size(), objects = GlObjects::liveCount();
    // Over a thousand rounds, even one object left behind per frame would show clearly in the
    // counts.
    for (int i = 0; i < 1000; ++i) {
        h->sim->Splat(finger, "default");
        h->frame();
    }
    Graphics::finish();
    EXPECT_EQ(RenderTargetPool::size(), pool);
    EXPECT_EQ(RenderTargetPool::heldCount(), 0u);
    EXPECT_EQ(GlObjects::liveCount(), objects);
    // GL keeps an error flag until it is read, so one check covers the whole loop.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FluidPhysics, PiledUpDyeLevelsOffAndGivesWayToTheNewestColour) {
    // No dissipation at all: three hundred red splats on one spot, then thirty blue ones.
    auto h = make("Walls", 4);
    h->set("Color", "Type", {{"name", "Two colors"}, {"value", "twoColors"}});
    h->set("Color", "First", "#FF0000");
    h->set("Color", "Second", "#0000FF");
    Finger finger;
    finger.currentPosition = finger.previousPosition = {120, 260};
    auto splats = [&](int index, int count) {
        finger.index = index;  // odd: "First", even: "Second"
        for (int i = 0; i < count; ++i) h->sim->Splat(finger, "default");
    };
    splats(1, 300);
    Field red = read(h->sim->density->Get());
    splats(2, 30);
    Field blue = read(h->sim->density->Get());
    int cx = red.w / 2, cy = red.h / 2;
    EXPECT_GT(red.at(cx, cy, 0), 2.0f);
    EXPECT_LT(red.at(cx, cy, 0), 5.0f) << "levelled off instead of three hundred splats' worth";
    EXPECT_GT(blue.at(cx, cy, 2), 2.0f * blue.at(cx, cy, 0)) << "the newest colour shows";
    for (float v : blue.rgba) ASSERT_TRUE(std::isfinite(v));
}

// A window being dragged: a rebuild at every frame, each for a size never seen before. Once it
// stops, the app holds what one size needs, with every effect's own targets too; nothing waits
// for the sweep.
TEST_F(FluidPhysics, ResizingLeavesNoTargetOfAnOldSize) {
    auto h = make("Connected");
    for (const char* effect : {"Bloom", "Sunrays", "Flare", "Chromatic Abb."}) h->set(effect, "Enabled", true);
    h->frame();
    h->frame();
    Graphics::finish();
    const size_t pool = RenderTargetPool::size(), objects = GlObjects::liveCount();
    for (int i = 0; i < 20; ++i) {
        Screen::setOverride(240 + 13 * i, 520 - 11 * i);
        h->frame();  // the rebuild
        h->frame();  // every effect at the new size
    }
    Screen::setOverride(240, 520);
    h->frame();
    h->frame();
    Graphics::finish();
    EXPECT_EQ(RenderTargetPool::size(), pool);
    EXPECT_EQ(GlObjects::liveCount(), objects);
    EXPECT_EQ(RenderTargetPool::heldCount(), 0u);
}
