#include "game/records/DataSource.h"

#include <cstdio>

#include "game/records/QVAppInfo.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "quoveras/coding/QVCoder.h"
#include "services/ads/QVAdHelper.h"
#include "services/analytics/EventLog.h"
#include "services/bridge/NativeBridge.h"
#include "services/online/QVSocialOnlineConfig.h"
#include "services/online/QVSocialParam.h"
#include "services/online/QVSocialResponse.h"

USING_NS_CC;
using quoveras::QVCoder;
using quoveras::QVKeyedArchiver;

namespace {

constexpr const char* kAppInfoKey = "appInfo";
constexpr const char* kAppSettingKey = "appSetting";
constexpr const char* kGameUserKey = "gameUser";
constexpr const char* kOnlineConfigKey = "onlineConfig";
constexpr const char* kAdHelperKey = "GameAdsHelper";

DataSource* instance = nullptr;

void decodeRecord(quoveras::QVCoding* record, __Dictionary* root, const char* key) {
    if (auto* coder = dynamic_cast<QVCoder*>(root->objectForKey(key))) record->decode(coder);
}

} // namespace

DataSource* DataSource::getInstance() {
    if (!instance) instance = new DataSource();
    return instance;
}

void DataSource::saveShared() {
    if (instance) instance->save();
}

void DataSource::destroyInstance() {
    delete instance;
    instance = nullptr;
}

std::string DataSource::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

DataSource::DataSource() {
    QVKeyedArchiver::setFailureReporter(EventLog::logEventParams);
    load();
    _appInfo->checkAppVersion();
    NativeBridge::setOnlineConfig(_onlineConfig);
    NativeBridge::setAdRemovedCheck([this] { return _appInfo->isAdRemoved(); });
}

DataSource::~DataSource() {
    NativeBridge::setOnlineConfig(nullptr);
    NativeBridge::setAdRemovedCheck(nullptr);
    CC_SAFE_RELEASE(_appInfo);
    CC_SAFE_RELEASE(_appSetting);
    CC_SAFE_RELEASE(_gameUser);
    CC_SAFE_RELEASE(_onlineConfig);
    CC_SAFE_RELEASE(_adHelper);
}

void DataSource::load() {
    std::string path = getFilePath();
    bool ok = false;
    __Dictionary* root =
        QVKeyedArchiver::unarchive(QVKeyedArchiver::getDefaultKey(), __String::create(path), &ok);
    _appInfo = new QVAppInfo();
    _appSetting = new QVAppSetting();
    _gameUser = new QVGameUser();
    _onlineConfig = new QVSocialOnlineConfig();
    _adHelper = new QVAdHelper();
    if (root) decodeRecords(root);
    if (!ok) {
        _unreadableFileInPlace = true;
        std::fprintf(
            stderr,
            "kelvor: the saved data in %s cannot be read; starting afresh, the file is kept as %s%s\n",
            path.c_str(), path.c_str(), kUnreadableSuffix);
    }
}

void DataSource::decodeRecords(__Dictionary* root) {
    decodeRecord(_appInfo, root, kAppInfoKey);
    decodeRecord(_appSetting, root, kAppSettingKey);
    decodeRecord(_gameUser, root, kGameUserKey);
    decodeRecord(_onlineConfig, root, kOnlineConfigKey);
    decodeRecord(_adHelper, root, kAdHelperKey);
}

bool DataSource::save() {
    if (_unreadableFileInPlace && !keepUnreadableFileAside()) return false;
    auto* root = __Dictionary::create();
    root->setObject(_appInfo, kAppInfoKey);
    root->setObject(_appSetting, kAppSettingKey);
    root->setObject(_gameUser, kGameUserKey);
    root->setObject(getOnlineConfig(), kOnlineConfigKey);
    root->setObject(_adHelper, kAdHelperKey);
    return QVKeyedArchiver::archive(root, QVKeyedArchiver::getDefaultKey(), __String::create(getFilePath()));
}

// A damaged save may still hold the player's progress: it must not vanish under a new save.
bool DataSource::keepUnreadableFileAside() {
    FileUtils* files = FileUtils::getInstance();
    std::string path = getFilePath();
    if (files->isFileExist(path) && !files->renameFile(path, path + kUnreadableSuffix)) {
        std::fprintf(stderr, "kelvor: cannot move the unreadable %s aside; not saving over it\n",
                     path.c_str());
        return false;
    }
    _unreadableFileInPlace = false;
    return true;
}

QVSocialOnlineConfig* DataSource::getOnlineConfig() {
    if (!_onlineConfig) _onlineConfig = new QVSocialOnlineConfig();
    return _onlineConfig;
}

void DataSource::requestOnlineConfig() {
    getOnlineConfig();
    if (_configRequested) return;
    _configRequested = true;
    QVSocialRequest* request = QVSocialRequest::create(QVSocialParamOnlineConfig::create());
    request->setDelegate(this);
    request->send();
}

void DataSource::onRequestFailed(QVSocialRequest*, QVSocialError*) {}

void DataSource::onRequestFinished(QVSocialRequest* request, QVSocialResponse* response) {
    if (!response->isSuccess()) return onRequestFailed(request, response->getError());
    auto* answer = dynamic_cast<QVSocialResOnlineConfig*>(response);
    if (request->getMsgId() == QVSocialParamOnlineConfig::kMsgId && answer && answer->getOnlineConfig())
        getOnlineConfig()->updateFrom(answer->getOnlineConfig());
}
