#pragma once

#include <functional>
#include <string>

#include "cocos2d.h"

class ProgressHud;

// Saves pictures into an album of the player's pictures folder (a folder named after the game in
// the XDG pictures folder), on a thread of its own, with a progress display and an alert on failure.
class QVImageHelper_iOS {
public:
    // An empty error means the picture was saved.
    using Completion = std::function<void(const std::string& error)>;
    static constexpr float kCompletedSeconds = 1.0f;

    static QVImageHelper_iOS* sharedImageHelper();

    // Shows "Saving..." when asked, then saves the image on a new thread and reports on the main
    // thread.
    void saveImageToAlbumAsync(cocos2d::Image* image, bool showLoading);
    // The saving thread's work: the picture of the wrapper under "image" into the game's album.
    void saveImageToAlbum(cocos2d::__Dictionary* info);
    // Writes the picture as a new PNG file in the album folder; the file name is the helper's own.
    static void saveImage(cocos2d::Image* picture, const std::string& album, const Completion& completion);
    // The report on the main thread: an alert on failure, "Completed" on success.
    void imageDidFinishSaving(const std::string& error);

    // The player's pictures folder, an absolute path; empty when none can be found.
    static std::string picturesFolder();
    ProgressHud* getProgressHud() const { return _progressHUD; }

private:
    QVImageHelper_iOS() = default;
    void hideProgress(float delaySeconds);

    ProgressHud* _progressHUD = nullptr;
};
