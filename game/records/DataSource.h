#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/records/SaveWriter.h"
#include "game/records/SavedDataFile.h"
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
// No save ever goes over a file that was not loaded. A damaged file (larger than a save can be, it
// does not decipher, one of the five records is missing or not a record, or a value at any depth is
// of the wrong kind, out of range or under a renamed key) gives defaults where it fails and the
// rest as read; it is kept aside as "userdata.bin.bad.N" before the first save takes its place. A
// file put in place of the one this run loaded or last wrote is kept aside as
// "userdata.bin.changed.N" before the next save. A file that cannot be read at all (no permission,
// an error of the disk, a folder in its place), or a data folder that cannot be made or written,
// stops saving for the run and leaves everything as it is. Each case is told once on standard
// error; a run that stops saving, whatever the cause, is also told to whoever listens for it.
//
// The game's thread only takes the records' picture; the file is written, and kept aside, on a
// thread of the writer's, in the order of the saves.
//
// None of the five records is ever null: they are made with their owner, before the file is read,
// and live as long as it does (what cannot be read keeps its defaults). Their readers need no
// check.
class DataSource : public QVSocialRequestDelegate {
public:
    static constexpr const char* kFileName = "userdata.bin";

    // Why a run plays without saving.
    enum class SavingStop {
        // It saves.
        NONE,
        // The data folder cannot be locked: another copy of the game may be playing on it.
        UNLOCKED_FOLDER,
        // The data folder cannot be made or written (its path too long, also for the hidden file a
        // save goes through), or what is in the save's place cannot be moved out of the way.
        UNWRITABLE_FOLDER,
        // The save cannot be read at all; it is left as it is.
        UNREADABLE_SAVE,
    };
    using SavingStopListener = std::function<void(SavingStop)>;

    // Made, and its file loaded, on first use.
    static DataSource* getInstance();
    // Saves when the records exist, and waits until the save is on disk.
    static void saveShared();
    // Asks for a save at the end of the frame, when the records exist: whatever changes in one frame
    // is written once. A reward, a purchase, a charge and a cleared stage ask for one, so that they
    // are on disk right away. The frame takes the records' picture; the writer writes it.
    static void requestSave();
    // Waits until every save asked for so far is on disk, when the records exist.
    static void finishWrites();
    // Nothing is saved for the rest of the run; says so, with the reason. The first refusal of a
    // run is the one told.
    static void refuseSaving(SavingStop cause, const std::string& why);
    // Looks at the data folder and the save before anything is written there: a save that cannot be
    // read (named first, being why the run starts afresh), or a folder that cannot take a save,
    // refuses saving for the run.
    static void checkSavingPlace();
    // Whether saving was refused so: nothing at all is to be written into the data folder then.
    static bool isSavingRefused();
    // Why this run plays without saving: the refusal, or the stop of the records; NONE while it saves.
    static SavingStop getSavingStop();
    // Called on the game's thread when the run stops saving, once a run; at once when it has
    // stopped already. Null stops the calls.
    static void setSavingStopListener(SavingStopListener listener);
    // Drops the records without saving; the next getInstance loads them afresh.
    static void destroyInstance();

    void onRequestFailed(QVSocialRequest* request, QVSocialError* error) override;
    void onRequestFinished(QVSocialRequest* request, QVSocialResponse* response) override;
    virtual ~DataSource();

    // True when the file was written; returns once it is.
    bool save();
    QVAppInfo* getAppInfo() const { return _appInfo; }
    QVAppSetting* getAppSetting() const { return _appSetting; }
    QVGameUser* getGameUser() const { return _gameUser; }
    QVAdHelper* getAdHelper() const { return _adHelper; }
    QVSocialOnlineConfig* getOnlineConfig() const { return _onlineConfig; }
    void requestOnlineConfig();

    static std::string getFilePath();

private:
    DataSource();
    void load();
    // Where the file cannot be loaded, why not; "" when it loaded.
    std::string loadFile();
    // What could not be read, one piece each: records missing or not records, and values in them.
    std::vector<std::string> decodeRecords(cocos2d::__Dictionary* root);
    void stopSaving(SavingStop cause, const std::string& why);
    void tellDamage(const std::string& damage);
    // Takes the records' picture and hands it to the writer; false when nothing was handed over.
    bool handOverSave();
    // On the writer's thread, as everything below up to the writer.
    SaveWriter::Outcome writeSave(const std::string& text);
    // Keeps aside what a save must not go over: a file put in place since this run loaded or last
    // wrote its own, or the damaged file it loaded. False when that stays in the way.
    bool makeWayForSave(SaveWriter::Outcome* outcome);
    bool keepAside(const char* suffix, const std::string& what, std::string* keptAs,
                   SaveWriter::Outcome* outcome);
    // On the game's thread.
    void tellWriteOutcome(const SaveWriter::Outcome& outcome);

    // Made before anything can fail, each holding its defaults until the file is read into it.
    QVAppInfo* const _appInfo;
    QVAppSetting* const _appSetting;
    QVGameUser* const _gameUser;
    QVSocialOnlineConfig* const _onlineConfig;
    QVAdHelper* const _adHelper;
    // Asked once a run; it outlives the records when its answer is late, and then finds no listener.
    QVSocialRequest* _configRequest = nullptr;
    // The path is fixed at load: nothing that happens later can move the saved data.
    SavedDataFile _file;
    // This and the next are set at load, then used on the writer's thread alone.
    // The file this run loaded or last wrote; nothing present when there was none.
    SavedDataFile::Identity _ownFile;
    // The file found at load is damaged and still waits to be moved aside.
    bool _damagedFileInPlace = false;
    SavingStop _savingStop = SavingStop::NONE;
    bool _saveRequested = false;
    // Held by the end-of-frame work that saves; a director that ends drops it with its work.
    std::weak_ptr<bool> _queuedSave;
    // The key of the file as it was read; the writer's thread enciphers with it.
    const std::string _cipherKey;
    // Last, so that it has written everything before the members it uses go.
    SaveWriter _writer;
};

// The player's record, of the one records owner; never null.
QVGameUser* gameUser();
// The sound and language switches, of the one records owner; never null.
QVAppSetting* appSetting();
