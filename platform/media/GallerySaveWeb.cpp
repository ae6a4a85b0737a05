// The browser backend of the gallery's saves. A page has no gallery folder: a picture is encoded
// and handed to the user through the page (window.vortelleDeliverFile: the share sheet where the
// browser shares files, a download otherwise), named "<album> YYYY-MM-DD HH-MM-SS.png" so that
// shots sort by time in the Downloads folder; no copy stays in the page. The page answers on its
// one thread (vortelle_file_delivered), which is where the future is polled.
// Without threads a waiting future would never be answered, and blocking on one would freeze the
// page: other saves run now, on the page's thread.
#include <emscripten.h>

#include <map>

#include "platform/media/Gallery.h"
#include "platform/media/ImageFile.h"
#include "platform/sys/LocalDateTime.h"

namespace {
struct Delivery {
    std::promise<GallerySaveResult> promise;
    std::string name;
};
std::map<int, Delivery> deliveries;
int nextDelivery = 1;

// Answers with the page's word for what became of the file: "shared", "downloaded", "cancelled",
// or "failed" when the browser refused it.
EM_JS(void, vortelle_deliver_file, (int id, const unsigned char* bytes, int size, const char* name, const char* type), {
    var answer = function(outcome) { Module["ccall"]("vortelle_file_delivered", null, ["number", "string"], [id, outcome]); };
    try {
        var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: UTF8ToString(type) });
        window.vortelleDeliverFile(blob, UTF8ToString(name)).then(answer, function() { answer("failed"); });
    } catch (error) {
        setTimeout(function() { answer("failed"); }, 0);  // answered later, as every delivery is
    }
});

GallerySaveResult answer(const std::string& name, Handover outcome) {
    if (delivered(outcome)) return {outcome, name, {}};
    return {outcome, name, outcome == Handover::cancelled ? "sharing was cancelled" : "the browser refused the file"};
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_file_delivered(int id, const char* outcome) {
    auto found = deliveries.find(id);
    if (found == deliveries.end()) return;
    found->second.promise.set_value(answer(found->second.name, handoverNamed(outcome ? outcome : "")));
    deliveries.erase(found);
}

std::shared_future<GallerySaveResult> Gallery::inBackground(std::function<GallerySaveResult()> work) {
    std::promise<GallerySaveResult> promise;
    promise.set_value(work());
    return promise.get_future().share();
}

std::shared_future<GallerySaveResult> Gallery::publishImage(Bitmap image, std::filesystem::path folder,
                                                           std::string fileName) {
    const ImageFormat format = ImageFile::formatFor(fileName);
    const std::string name = folder.filename().string() + " " + LocalDateTime::fileStamp(LocalDateTime::nowSeconds()) +
                             std::filesystem::path(fileName).extension().string();
    const auto bytes = ImageFile::encode(ImageFile::opaque(image), format, 95);
    if (bytes.empty())
        return inBackground([name] { return GallerySaveResult{Handover::failed, name, "the picture cannot be encoded"}; });
    const int id = nextDelivery++;
    Delivery& delivery = deliveries[id];
    delivery.name = name;
    std::shared_future<GallerySaveResult> result = delivery.promise.get_future().share();
    vortelle_deliver_file(id, bytes.data(), static_cast<int>(bytes.size()), name.c_str(),
                          format == ImageFormat::Jpeg ? "image/jpeg" : "image/png");
    return result;
}
