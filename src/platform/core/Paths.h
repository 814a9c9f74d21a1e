#pragma once

#include "platform/core/FileFault.h"

#include <string>
#include <vector>

namespace zovek {

// The host's folder separator; stands wherever the Windows program used a backslash.
inline constexpr char kSep = '/';

// Characters at the start of a full name that form its drive part ("C:\" on Windows, "/" here).
inline constexpr std::size_t kDrivePartLength = 1;

bool endsWithSep(const std::string &s);
// The folder followed by exactly one separator (a root is not doubled).
std::string withTrailingSep(const std::string &folder);
bool isAbsolutePath(const std::string &path);
bool folderExists(const std::string &folder);
// True when the name is an ordinary file (a link is followed).
bool fileExists(const std::string &path);
// True when this process may create a file in folder, tried by making (and removing) one, so
// read-only mounts, access lists and the effective user all count.
bool canWriteIn(const std::string &folder);
// Creates one folder level; returns 0 or a RunError number.
int createFolder(const std::string &folder);
// Creates folder and every missing folder above it; no fault when it is there, else the level
// that could not be made (or that is no folder) and the host's reason.
FileFault createFolders(const std::string &folder);
// Makes folder the process's current folder; returns 0 or a RunError number.
int changeFolder(const std::string &folder);
std::string currentFolder();

// Case-insensitive wildcard match of '*' and '?', as Windows matches file patterns.
bool matchesPattern(const std::string &name, const std::string &pattern);

// A file another program was to leave under path, found whatever the case of its letters (an
// engine may write UPPER.SEC where UPPER.sec was asked for): path itself when there is anything
// by that name, else the name in its folder that differs from it only in the case of its ASCII
// letters (of several: an ordinary file before anything else, then the one written last, then
// the first by its bytes), else path.
std::string nameInAnyCase(const std::string &path);

// Names of the ordinary, non-hidden files of folder matching pattern, in a stable order.
// A folder that does not exist lists nothing; an unreadable one returns its error number, and
// the host's words for why in *reason.
int listFiles(const std::string &folder, const std::string &pattern, std::vector<std::string> &names,
              std::string *reason = nullptr);

} // namespace zovek
