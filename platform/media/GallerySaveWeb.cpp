// The browser backend of the gallery's saves. A page has no gallery folder: a picture is encoded
// and handed to the user through the page (the share sheet where the browser shares files, a
// download otherwise: vortelleHandover in pre-handover.js), named "<album> YYYY-MM-DD HH-MM-SS.png"
// so that shots sort by time in the Downloads folder; no copy stays in the page. The page answers
// the request (PageRequest) on its one thread, which is where the future is polled.
// Without threads a waiting future would never be answered, and blocking on one would freeze the
// page: other saves run now, on the page's thread.
#include <emscripten.h>

#include <memory>

#include "platform/media/Gallery.h"
#include "platform/media/ImageFile.h"
#include "platform/sys/LocalDateTime.h"
#include "platform/sys/PageRequest.h"

namespace {
struct Delivery {
    std::promise<GallerySaveResult> promise;
    std::string name;
};

EM_JS(void, vortelle_deliver_file, (int id, const unsigned char* bytes, int size, const char* name, const char* type), {
    // The bridge runs this at once, while the bytes are still there.
    vortelleBridge.answer(id, function() {
        var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: UTF8ToString(type) });
        return vortelleHandover.file(blob, UTF8ToString(name));
    });
});

GallerySaveResult answer(const std::string& name, Handover outcome) {
    if (delivered(outcome)) return {outcome, name, {}};
    return {outcome, name, outcome == Handover::cancelled ? "sharing was cancelled" : "the browser refused the file"};
}
}  // namespace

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
    auto delivery = std::make_shared<Delivery>();
    delivery->name = name;
    std::shared_future<GallerySaveResult> result = delivery->promise.get_future().share();
    const int id = PageRequest::open<Delivery>(delivery, [](Delivery& delivery, const PageAnswer& page) {
        delivery.promise.set_value(answer(delivery.name, page.handover()));
    });
    vortelle_deliver_file(id, bytes.data(), static_cast<int>(bytes.size()), name.c_str(),
                          format == ImageFormat::Jpeg ? "image/jpeg" : "image/png");
    return result;
}
