/*
 * Keeps the one records owner. It builds the five records, loads them from the save file, and
 * writes them back through a SaveWriter on its own thread. Two things stop saving: a run-wide
 * refusal, which may be set before the owner exists, and the owner's own _savingStop.
 * getSavingStop reports the refusal first. requestSave folds requests into one end-of-frame
 * handOverSave, which turns the records into text. writeSave makes way for the file on the
 * writer's thread, and tellWriteOutcome reports back on the game's thread.
 */
#include "game/records/DataSource.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// Saving is refused for the rest of the run, from before the records exist.
DataSource::SavingStop refusal = DataSource::SavingStop::NONE;
// tellNoSaving calls it when a refusal or a stop is first made; it may be empty.
DataSource::SavingStopListener savingStopListener;

// Shared by the static refusal and the owner's stop; each calls it at most once because both
// return early when already set.
void tellNoSaving(DataSource::SavingStop cause, const std::string& why) {
    std::fprintf(stderr, "kelvor: %s; the game runs without saving\n", why.c_str());
    if (savingStopListener) savingStopListener(cause);
}

// Builds "the data folder of <path> <reason>", so the reason must read as the end of that
// sentence.
std::string folderProblem(const SavedDataFile& file, const std::string& reason) {
    return "the data folder of " + file.getPath() + " " + reason;
}

// Not damage: the file may be whole, so it stays where it is and nothing replaces it.
std::string unreadableSave(const SavedDataFile& file, const std::string& reason) {
    return "the saved data in " + file.getPath() + " cannot be read (" + reason + "); it is left as it is";
}

// The damage a message names; the rest is counted.
constexpr size_t kToldDamage = 3;

// What the root holds under the key that could not be read: all of it when there is no record.
std::vector<std::string> decodeRecord(quoveras::QVCoding* record, __Dictionary* root, const char* key) {
    // A key that is absent, or that holds something other than a coder, yields one damage entry
    // and leaves the record at its defaults.
    auto* coder = dynamic_cast<QVCoder*>(root->objectForKey(key));
    if (!coder) return {"no record \"" + std::string(key) + "\""};
    // The record is decoded even when damaged, so readable values keep their content; findDamage
    // then lists what failed under this key.
    record->decode(coder);
    return coder->findDamage(key);
}

std::string describe(const std::vector<std::string>& damage) {
    std::string told;
    // With five pieces of damage, the first three are joined by commas and " and 2 more" is added.
    for (size_t i = 0; i < damage.size() && i < kToldDamage; ++i)
        told.append(i ? ", " : "").append(damage[i]);
    if (damage.size() > kToldDamage) told += " and " + std::to_string(damage.size() - kToldDamage) + " more";
    return told;
}

} // namespace

DataSource* DataSource::getInstance() {
    // Constructing the owner loads the file, so the first call does the disk read.
    if (!instance) instance = new DataSource();
    return instance;
}

QVGameUser* gameUser() {
    return DataSource::getInstance()->getGameUser();
}

QVAppSetting* appSetting() {
    return DataSource::getInstance()->getAppSetting();
}

void DataSource::saveShared() {
    // Does nothing before the owner exists, so no records are created only to be saved.
    if (instance) instance->save();
}

void DataSource::finishWrites() {
    if (instance) instance->_writer.waitUntilWritten();
}

void DataSource::requestSave() {
    if (!instance) return;
    instance->_saveRequested = true;
    // A live ticket means a task is already queued, so several requests in one frame lead to one
    // save.
    if (!instance->_queuedSave.expired()) return;
    // The queued task holds the only shared owner of the ticket; _queuedSave only observes it.
    auto ticket = std::make_shared<bool>();
    instance->_queuedSave = ticket;
    // The platform's scheduler runs after the game's in every frame, also while the game stands
    // still under a video or in the background.
    Director::getInstance()->getPlatformScheduler()->performFunctionInCocosThread([ticket]() mutable {
        // The ticket is released first, so a request made during this save queues a fresh task.
        ticket.reset();
        // Both are checked again, since the owner may be gone or a direct save may have cleared
        // the flag before the task runs.
        if (instance && instance->_saveRequested) instance->handOverSave();
    });
}

void DataSource::refuseSaving(SavingStop cause, const std::string& why) {
    if (refusal != SavingStop::NONE) return;
    refusal = cause;
    tellNoSaving(cause, why);
}

void DataSource::checkSavingPlace() {
    if (refusal != SavingStop::NONE) return;
    // A local file object is used because the owner may not exist yet; nothing is loaded here.
    const SavedDataFile file(getFilePath());
    std::string folderReason;
    const bool folderTakesSaves = file.prepareFolder(&folderReason);
    std::string saveReason;
    SavedDataFile::Identity found;
    const bool saveUnreadable = file.probe(&found, &saveReason) == SavedDataFile::Reading::UNREADABLE;
    // A save that cannot be read is what a run that starts afresh must name, also in a folder that
    // cannot be written; where there is no folder, the folder is what fails.
    std::error_code error;
    // The error_code overload does not throw, and a failure counts as no folder, which sends the
    // case to the folder branch.
    if (saveUnreadable &&
        std::filesystem::is_directory(std::filesystem::path(file.getPath()).parent_path(), error))
        refuseSaving(SavingStop::UNREADABLE_SAVE, unreadableSave(file, saveReason));
    else if (!folderTakesSaves)
        refuseSaving(SavingStop::UNWRITABLE_FOLDER, folderProblem(file, folderReason));
}

bool DataSource::isSavingRefused() {
    return refusal != SavingStop::NONE;
}

DataSource::SavingStop DataSource::getSavingStop() {
    // A refusal outranks the owner's own stop.
    if (refusal != SavingStop::NONE) return refusal;
    return instance ? instance->_savingStop : SavingStop::NONE;
}

void DataSource::setSavingStopListener(SavingStopListener listener) {
    savingStopListener = std::move(listener);
    // A listener set after the stop is told at once, so it does not miss the event.
    if (savingStopListener && getSavingStop() != SavingStop::NONE) savingStopListener(getSavingStop());
}

void DataSource::destroyInstance() {
    delete instance;
    instance = nullptr;
}

std::string DataSource::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

DataSource::DataSource()
    : _appInfo(new QVAppInfo()), _appSetting(new QVAppSetting()), _gameUser(new QVGameUser()),
      _onlineConfig(new QVSocialOnlineConfig()), _adHelper(new QVAdHelper()), _file(getFilePath()),
      _cipherKey(QVKeyedArchiver::getDefaultKey()->_string),
      _writer([this](const std::string& text) { return writeSave(text); },
              [this](const SaveWriter::Outcome& outcome) { tellWriteOutcome(outcome); }) {
    // Set before load(), so failures the archiver reports while reading already reach the event
    // log.
    QVKeyedArchiver::setFailureReporter(EventLog::logEventParams);
    load();
    // Runs after load(), so it sees the app info as read from the file.
    _appInfo->checkAppVersion();
    NativeBridge::setOnlineConfig(_onlineConfig);
    NativeBridge::setAdRemovedCheck([this] { return _appInfo->isAdRemoved(); });
}

DataSource::~DataSource() {
    // Told while the records are whole.
    _writer.waitUntilWritten();
    if (_configRequest) {
        // Clearing the delegate keeps a late answer from calling into the destroyed owner; release
        // drops the reference taken in requestOnlineConfig.
        _configRequest->setDelegate(nullptr);
        _configRequest->release();
    }
    NativeBridge::setOnlineConfig(nullptr);
    NativeBridge::setAdRemovedCheck(nullptr);
    _appInfo->release();
    _appSetting->release();
    _gameUser->release();
    _onlineConfig->release();
    _adHelper->release();
}

void DataSource::load() {
    std::string reason;
    // When saving was refused beforehand, the folder is neither prepared nor cleaned, but the file
    // is still probed and read.
    if (refusal != SavingStop::NONE) {
        // Told when it was refused.
        _savingStop = refusal;
    } else if (!_file.prepareFolder(&reason)) {
        stopSaving(SavingStop::UNWRITABLE_FOLDER, folderProblem(_file, reason));
    } else {
        // Runs only when saving is allowed, since it changes the folder.
        _file.removeWriteLeftovers();
    }
    // The probe also fills _ownFile, which makeWayForSave later compares with what is in place.
    switch (_file.probe(&_ownFile, &reason)) {
    case SavedDataFile::Reading::MISSING:
        // A missing file leaves every record at its defaults, with nothing to keep aside.
        return;
    case SavedDataFile::Reading::UNREADABLE:
        return stopSaving(SavingStop::UNREADABLE_SAVE, unreadableSave(_file, reason));
    case SavedDataFile::Reading::TOO_LARGE:
        // Refused before it is read: deciphering and parsing it whole would cost the memory of many
        // times its size.
        return tellDamage("it is " + std::to_string(_ownFile.size) + " bytes long, more than the " +
                          std::to_string(SavedDataFile::kLargestSave) + " a save can be");
    case SavedDataFile::Reading::READABLE:
        break;
    }
    // loadFile returns "" when everything decoded, so only a non-empty text marks damage.
    const std::string damage = loadFile();
    if (!damage.empty()) tellDamage(damage);
}

void DataSource::tellDamage(const std::string& damage) {
    // This flag is what makes makeWayForSave keep the file aside before writing over it.
    _damagedFileInPlace = true;
    // When saving has stopped nothing will be written, so no copy is announced.
    const std::string fate = _savingStop != SavingStop::NONE
                                 ? "the file is left as it is"
                                 : "the file is kept as " +
                                       _file.nextCopyName(SavedDataFile::kDamagedSuffix) +
                                       " before the next save";
    std::fprintf(
        stderr,
        "kelvor: the saved data in %s is damaged (%s); what could not be read starts afresh, and %s\n",
        _file.getPath().c_str(), damage.c_str(), fate.c_str());
}

std::string DataSource::loadFile() {
    bool ok = false;
    __Dictionary* root =
        QVKeyedArchiver::unarchive(QVKeyedArchiver::getDefaultKey(), __String::create(_file.getPath()), &ok);
    if (!ok || !root) return "it does not decipher";
    return describe(decodeRecords(root));
}

std::vector<std::string> DataSource::decodeRecords(__Dictionary* root) {
    std::vector<std::string> damage;
    // These keys must match those that handOverSave writes, or every save would read back as
    // damaged.
    const std::pair<quoveras::QVCoding*, const char*> records[] = {{_appInfo, kAppInfoKey},
                                                                   {_appSetting, kAppSettingKey},
                                                                   {_gameUser, kGameUserKey},
                                                                   {_onlineConfig, kOnlineConfigKey},
                                                                   {_adHelper, kAdHelperKey}};
    // Every record is decoded even after an earlier one fails, so one bad record does not cost the
    // others their values.
    for (const auto& [record, key] : records) {
        const std::vector<std::string> found = decodeRecord(record, root, key);
        damage.insert(damage.end(), found.begin(), found.end());
    }
    return damage;
}

void DataSource::stopSaving(SavingStop cause, const std::string& why) {
    if (_savingStop != SavingStop::NONE) return;
    _savingStop = cause;
    tellNoSaving(cause, why);
}

bool DataSource::save() {
    // The picture is taken before waiting, so save writes the current state even while an earlier
    // write runs.
    const bool handedOver = handOverSave();
    // Also when nothing new was handed over: what was is on disk before this returns.
    return _writer.waitUntilWritten() && handedOver;
}

bool DataSource::handOverSave() {
    // Cleared first, so a pending end-of-frame task finds nothing to do after a direct save.
    _saveRequested = false;
    if (_savingStop != SavingStop::NONE) return false;
    auto* root = __Dictionary::create();
    root->setObject(_appInfo, kAppInfoKey);
    root->setObject(_appSetting, kAppSettingKey);
    root->setObject(_gameUser, kGameUserKey);
    root->setObject(_onlineConfig, kOnlineConfigKey);
    root->setObject(_adHelper, kAdHelperKey);
    std::string text = QVKeyedArchiver::textOf(root);
    // An empty text means archiving failed: nothing is handed over and the file is untouched.
    if (text.empty()) return false;
    _writer.handOver(std::move(text));
    return true;
}

SaveWriter::Outcome DataSource::writeSave(const std::string& text) {
    SaveWriter::Outcome outcome;
    // When no way is made, outcome carries the stop reason. A failed write leaves written false
    // with no stop reason.
    if (!makeWayForSave(&outcome) || !QVKeyedArchiver::writeText(text, _cipherKey, _file.getPath()))
        return outcome;
    outcome.written = true;
    std::string reason;
    // Not told apart, what is there is kept aside before the next save: never lost.
    if (!_file.identify(&_ownFile, &reason)) _ownFile = SavedDataFile::Identity();
    return outcome;
}

void DataSource::tellWriteOutcome(const SaveWriter::Outcome& outcome) {
    // Notices are only logged; a stop reason also stops saving.
    if (!outcome.notice.empty()) std::fprintf(stderr, "kelvor: %s\n", outcome.notice.c_str());
    // What stops saving during the run is in the folder: the save cannot be made way for there.
    if (!outcome.stopReason.empty()) stopSaving(SavingStop::UNWRITABLE_FOLDER, outcome.stopReason);
}

// A damaged save may still hold the player's progress, and a file put in place while the game ran
// (a backup restored, a copy from elsewhere) is the player's: neither vanishes under a save.
bool DataSource::makeWayForSave(SaveWriter::Outcome* outcome) {
    SavedDataFile::Identity found;
    std::string reason;
    // When what is in place cannot be identified, saving stops rather than writing over something
    // unknown.
    if (!_file.identify(&found, &reason)) {
        outcome->stopReason = "what is in place of " + _file.getPath() + " cannot be told (" + reason + ")";
        return false;
    }
    // Nothing is in place, so there is nothing to keep aside, and the damaged flag no longer
    // applies.
    if (!found.present) {
        _damagedFileInPlace = false;
        return true;
    }
    std::string keptAs;
    // A file other than the one this run loaded or wrote is kept aside as changed. keepAside also
    // clears the damaged flag.
    if (found != _ownFile) {
        if (!keepAside(SavedDataFile::kChangedSuffix,
                       "file put in place of " + _file.getPath() + " while the game ran", &keptAs, outcome))
            return false;
        // Only a non-empty copy name is announced.
        if (!keptAs.empty()) {
            outcome->notice = _file.getPath() +
                              " was put in place while the game ran (it is not the file this run loaded or "
                              "saved); it is kept as " +
                              keptAs;
        }
        return true;
    }
    // The file in place is the run's own: it is kept aside only while it is still the damaged file
    // found at load.
    return !_damagedFileInPlace ||
           keepAside(SavedDataFile::kDamagedSuffix, "damaged " + _file.getPath(), &keptAs, outcome);
}

bool DataSource::keepAside(const char* suffix, const std::string& what, std::string* keptAs,
                           SaveWriter::Outcome* outcome) {
    std::string reason;
    // A copy that cannot be made stops saving, with what and why joined into one reason.
    if (!_file.keepCopy(suffix, keptAs, &reason)) {
        outcome->stopReason = "the " + what + " " + reason;
        return false;
    }
    _damagedFileInPlace = false;
    return true;
}

void DataSource::requestOnlineConfig() {
    // One request a run: later calls return while the first is held.
    if (_configRequest) return;
    _configRequest = QVSocialRequest::create(QVSocialParamOnlineConfig::create());
    // Retained because the owner holds it until the destructor releases it.
    _configRequest->retain();
    _configRequest->setDelegate(this);
    _configRequest->send();
}

// Failures are ignored, and the online config keeps what it had.
void DataSource::onRequestFailed(QVSocialRequest*, QVSocialError*) {}

void DataSource::onRequestFinished(QVSocialRequest* request, QVSocialResponse* response) {
    if (!response->isSuccess()) return onRequestFailed(request, response->getError());
    auto* answer = dynamic_cast<QVSocialResOnlineConfig*>(response);
    // Only an answer to the online-config message that carries a config updates it; any other
    // answer is dropped.
    if (request->getMsgId() == QVSocialParamOnlineConfig::kMsgId && answer && answer->getOnlineConfig())
        _onlineConfig->updateFrom(answer->getOnlineConfig());
}
