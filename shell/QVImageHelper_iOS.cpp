/*
 * Saves a picture as a PNG file in a folder named after the game, inside the user's pictures
 * folder. saveImageToAlbumAsync runs on the calling thread: it shows the progress display, wraps
 * the image in a retained dictionary and starts a detached thread that runs saveImageToAlbum. That
 * thread writes the file through saveImage and hands the result to the main thread, where
 * imageDidFinishSaving either shows a failure dialog or turns the display into a checkmark and
 * hides it. The progress display is shared state: it is made once, retained here, and released by
 * hideProgress.
 */
#include "shell/QVImageHelper_iOS.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "desktop/overlay/ProgressHud.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "shell/CCImage_iOS.h"
#include "shell/MainThread.h"
#include "shell/QVImageCache.h"
#include "shell/ShellTexts.h"

USING_NS_CC;
using ShellTexts::text;

namespace {

constexpr const char* kCheckmarkImage = "Shell/Checkmark.png";

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The pictures entry of the XDG user-dirs file, read as xdg-user-dir reads it.
std::string userDirsPictures(const std::string& home) {
    const std::string config = environment("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is absolute; otherwise the file is read from ~/.config,
    // and a missing file yields no lines and so an empty result.
    std::ifstream file((isAbsolute(config) ? config : home + "/.config") + "/user-dirs.dirs");
    const std::string prefix = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        // Only lines of the exact form XDG_PICTURES_DIR="..." count; the value between the quotes
        // is taken without any unescaping.
        if (line.rfind(prefix, 0) != 0 || line.size() <= prefix.size() || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // Example: with HOME=/home/p, "$HOME/Bilder" becomes "/home/p/Bilder"; a value that is
        // still relative after this is rejected.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The first matching line decides, even when its value is rejected.
        return isAbsolute(value) ? value : "";
    }
    return "";
}

// One folder name, so the album cannot lead out of the pictures folder.
bool isPlainName(const std::string& name) {
    // Example: "Kelvor" passes, while "..", "a/b" and "" do not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Named after the game, the date and the time; numbered when a file of that second exists.
std::filesystem::path newPicturePath(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r, the reentrant form, because this runs on the saving thread.
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    const std::string base = std::string("Kelvor_") + stamp;
    std::filesystem::path path = folder / (base + ".png");
    // When the stamped name already exists, "_2" is appended, then "_3" and so on until a free
    // name is found; this check and the later write are separate steps.
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (base + "_" + std::to_string(n) + ".png");
    return path;
}

// The reason it failed, or empty when the picture was written.
std::string writePicture(Image* picture, const std::string& album) {
    if (!picture) return "no picture to save";
    if (!isPlainName(album)) return "not an album name: \"" + album + "\"";
    const std::string pictures = QVImageHelper_iOS::picturesFolder();
    if (pictures.empty()) return "no pictures folder (XDG_PICTURES_DIR and HOME are not set)";
    const std::filesystem::path folder = std::filesystem::path(pictures) / album;
    std::error_code failure;
    // create_directories succeeds when the folder already exists; only a real error sets failure.
    std::filesystem::create_directories(folder, failure);
    if (failure) return "cannot make " + folder.string() + ": " + failure.message();
    const std::filesystem::path path = newPicturePath(folder);
    if (!picture->saveToFile(path.string(), false)) return "cannot write " + path.string();
    return "";
}

Node* checkmark() {
    // Cached, so the checkmark is decoded once; the texture cache uses the image name as its key,
    // so repeated saves reuse one texture.
    Image* mark = QVImageCache::sharedImageCache()->imageNamed(kCheckmarkImage, true);
    Texture2D* texture =
        mark ? Director::getInstance()->getTextureCache()->addImage(mark, kCheckmarkImage) : nullptr;
    // A missing image gives a null custom view rather than a failure.
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

} // namespace

QVImageHelper_iOS* QVImageHelper_iOS::sharedImageHelper() {
    // A function-local static, built on first use; C++11 makes that first construction
    // thread-safe.
    static QVImageHelper_iOS helper;
    return &helper;
}

std::string QVImageHelper_iOS::picturesFolder() {
    // An absolute XDG_PICTURES_DIR wins, then the user-dirs file, then ~/Pictures; with no
    // absolute HOME there is no folder at all.
    if (const std::string set = environment("XDG_PICTURES_DIR"); isAbsolute(set)) return set;
    const std::string home = environment("HOME");
    if (!isAbsolute(home)) return "";
    const std::string listed = userDirsPictures(home);
    return listed.empty() ? home + "/Pictures" : listed;
}

void QVImageHelper_iOS::saveImageToAlbumAsync(Image* image, bool showLoading) {
    if (showLoading) {
        // Made once and kept retained across saves; hideProgress releases it and clears the
        // pointer, so the next save makes a new one.
        if (!_progressHUD) {
            _progressHUD = ProgressHud::create("");
            _progressHUD->retain();
        }
        _progressHUD->setLabelText(text("正在保存...", "Saving..."));
        _progressHUD->show();
    }
    auto* info = __Dictionary::create();
    // Retained by hand because this thread's pool may drain before the saving thread reads the
    // dictionary; the thread releases it when it is done.
    info->setObject(CCImage_iOS::create(image), "image");
    info->retain();
    std::thread([this, info] {
        saveImageToAlbum(info);
        info->release();
    }).detach();
}

void QVImageHelper_iOS::saveImageToAlbum(__Dictionary* info) {
    // A pool of the saving thread's own, so objects autoreleased while saving are freed when this
    // call returns.
    AutoreleasePool pool;
    auto* wrapper = info ? dynamic_cast<CCImage_iOS*>(info->objectForKey("image")) : nullptr;
    Image* picture = wrapper ? wrapper->getUIImage() : nullptr;
    // The completion runs on the saving thread; MainThread::run moves the report to the main
    // thread, where the display and the dialog are handled.
    saveImage(picture, NativeBridgeIOS::getAppName()->getCString(), [this](const std::string& error) {
        MainThread::run([this, error] { imageDidFinishSaving(error); });
    });
}

void QVImageHelper_iOS::saveImage(Image* picture, const std::string& album, const Completion& completion) {
    const std::string error = writePicture(picture, album);
    // Runs synchronously on the caller's thread; a null completion simply drops the result.
    if (completion) completion(error);
}

void QVImageHelper_iOS::imageDidFinishSaving(const std::string& error) {
    if (!error.empty()) {
        const std::string message =
            std::string(text("保存失败啦, 请重试!", "Save image failed! Please try again.")) + " (" + error +
            ")";
        PlatformOverlay::getInstance()->show(OverlayDialog::create(text("保存失败啦", "Save Failed"), message,
                                                                   {{text("确定", "OK"), nullptr}}, 0));
        // On failure the display is hidden at once, since the dialog takes its place; on success
        // the checkmark stays for kCompletedSeconds.
        hideProgress(0.0f);
        return;
    }
    if (_progressHUD) {
        _progressHUD->setCustomView(checkmark());
        _progressHUD->setLabelText(text("保存成功", "Completed"));
    }
    hideProgress(kCompletedSeconds);
}

void QVImageHelper_iOS::hideProgress(float delaySeconds) {
    // Without a display (showLoading was false) there is nothing to hide.
    if (!_progressHUD) return;
    _progressHUD->hide(delaySeconds);
    // Released right after the hide is asked for; the next save with showLoading makes a fresh
    // display.
    _progressHUD->release();
    _progressHUD = nullptr;
}
