#pragma once

#include <string>

#include "services/online/QVSocialRequest.h"

class QVAdHelper;
class QVAppInfo;
class QVAppSetting;
class QVGameUser;
class QVSocialOnlineConfig;

// Owns every saved record from its first use to the end of the run: loads them all from
// "userdata.bin" in the writable folder when made, saves them together on request, and asks the
// configuration server once per run.
//
// A save file that exists but cannot be read gives fresh records; it is kept aside as
// "userdata.bin.bad" (replacing an older one) before the first save takes its place.
class DataSource : public QVSocialRequestDelegate {
public:
    static constexpr const char* kFileName = "userdata.bin";
    static constexpr const char* kUnreadableSuffix = ".bad";

    static DataSource* getInstance();
    // Saves when the records exist.
    static void saveShared();
    // Drops the records without saving; the next getInstance loads them afresh.
    static void destroyInstance();

    void onRequestFailed(QVSocialRequest* request, QVSocialError* error) override;
    void onRequestFinished(QVSocialRequest* request, QVSocialResponse* response) override;
    virtual ~DataSource();

    // True when the file was written.
    bool save();
    QVAppInfo* getAppInfo() const { return _appInfo; }
    QVAppSetting* getAppSetting() const { return _appSetting; }
    QVGameUser* getGameUser() const { return _gameUser; }
    QVAdHelper* getAdHelper() const { return _adHelper; }
    QVSocialOnlineConfig* getOnlineConfig();
    void requestOnlineConfig();

    static std::string getFilePath();

private:
    DataSource();
    void load();
    void decodeRecords(cocos2d::__Dictionary* root);
    bool keepUnreadableFileAside();

    QVAppInfo* _appInfo = nullptr;
    QVAppSetting* _appSetting = nullptr;
    QVGameUser* _gameUser = nullptr;
    QVSocialOnlineConfig* _onlineConfig = nullptr;
    QVAdHelper* _adHelper = nullptr;
    bool _configRequested = false;
    // The file found at load could not be read and still waits to be moved aside.
    bool _unreadableFileInPlace = false;
};
