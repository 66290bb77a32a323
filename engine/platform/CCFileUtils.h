#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/CCData.h"
#include "base/CCValue.h"

NS_CC_BEGIN

// Finds resources through the search paths, reads and writes files and XML property lists, and knows the
// writable folder for saved data.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    virtual ~FileUtils() = default;

    // Forgets the cached resolutions of file names.
    void purgeCachedEntries();

    // Relative search paths are taken under the default resource root, which is always searched last.
    void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& path, bool front = false);
    // The full search paths, each ending with "/".
    const std::vector<std::string>& getSearchPaths() const { return _searchPathArray; }
    const std::vector<std::string>& getOriginalSearchPaths() const { return _originalSearchPaths; }
    // By default the "Resources" folder next to the executable, or $KELVOR_RESOURCES when it is set.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _defaultResRootPath; }

    // The first search path holding the file; an absolute path as it is; "" when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    bool isDirectoryExist(const std::string& dirPath) const;
    // Size in bytes; 0 when a relative name is not found, -1 when the file cannot be read.
    long getFileSize(const std::string& filepath) const;

    // Whole contents; empty when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    Data getDataFromFile(const std::string& filename) const;

    // Property lists. A missing or malformed file reads as an empty map or vector.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* filedata, int filesize) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    // Who named the path a write goes to. The program's own files (saved data, kept answers) are
    // replaced whole and never written in place: a device, a pipe or a socket found at such a path is
    // left as it is and the write refused (EEXIST), and a symbolic link there is replaced, never
    // written through. A path the user named (a picture asked for on the command line) is what its
    // links lead to, and may be a device or a pipe, which then takes the bytes in place, opened
    // without blocking: a pipe that nobody reads fails at once (EPIPE, as when its reader leaves),
    // and a full one is waited on until it takes the rest or a quit signal arrives (EINTR).
    enum class WriteTarget { OWN_FILE, NAMED_BY_USER };

    // Writes replace the file atomically: on failure the old file is left as it was and false returned
    // (errno tells why). All but the last are writes to the program's own files.
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& dataStr, const std::string& fullPath,
                           WriteTarget target = WriteTarget::OWN_FILE) const;

    // Creates every missing folder of the path.
    bool createDirectory(const std::string& dirPath) const;
    bool removeFile(const std::string& filepath) const;
    bool renameFile(const std::string& path, const std::string& oldname, const std::string& name) const;
    bool renameFile(const std::string& oldfullpath, const std::string& newfullpath) const;

    // The folder for saved data: absolute, ending with "/", created when missing. The launcher sets it
    // (a relative folder is taken under the working folder of that moment); until then it is
    // $XDG_DATA_HOME/<program>/ (or ~/.local/share/<program>/). Files in it are never looked up among
    // the search paths.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& writablePath);
    // Removes the temporary files that writes to fullPath left when the program was killed in the
    // middle of one (hidden files named after it with the writer's mark, and nothing else); returns
    // how many.
    int removeWriteLeftovers(const std::string& fullPath) const;
    // The path of the temporary file a write to fullPath goes through, its six random letters or
    // digits as "XXXXXX": a write fails in a folder too deep for it.
    std::string getWriteTemporaryPattern(const std::string& fullPath) const;

protected:
    FileUtils();

private:
    std::string readFile(const std::string& filename) const;

    std::string _defaultResRootPath;
    std::vector<std::string> _originalSearchPaths;
    std::vector<std::string> _searchPathArray;
    std::string _writablePath;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
};

NS_CC_END
