/*
 * Wraps POSIX file-system calls for the program's folder and file work: existence checks, making
 * one folder or a whole chain of them, probing write access, changing and reading the current
 * folder, case-insensitive wildcard matching, finding a file whatever the case of its letters, and
 * listing the files that match a pattern. Names holding a NUL byte are caught before they reach
 * stat, mkdir, chdir, lstat or opendir. Failures come back as RunError numbers, or as a FileFault
 * that names the level that failed, with errno read straight after the call that failed.
 */
#include "platform/core/Paths.h"

#include "platform/core/RunError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovek {

bool endsWithSep(const std::string &s)
{
    return !s.empty() && s.back() == kSep;
}

std::string withTrailingSep(const std::string &folder)
{
    return endsWithSep(folder) ? folder : folder + kSep;
}

bool isAbsolutePath(const std::string &path)
{
    return !path.empty() && path.front() == kSep;
}

// A name holding a NUL byte would be cut short there by the system and name another folder.
static bool holdsNul(const std::string &name)
{
    return name.find('\0') != std::string::npos;
}

bool folderExists(const std::string &folder)
{
    struct stat st{};
    return !folder.empty() && !holdsNul(folder) && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fileExists(const std::string &path)
{
    struct stat st{};
    return !holdsNul(path) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int createFolder(const std::string &folder)
{
    if (holdsNul(folder))
        return runErrorFromErrno(EINVAL);
    std::string f = folder;
    // Trailing separators are stripped so mkdir gets "a/b" for "a/b/"; a lone "/" stays, since the
    // loop needs more than one character.
    while (f.size() > 1 && endsWithSep(f))
        f.pop_back();
    if (::mkdir(f.c_str(), 0777) != 0)
        return runErrorFromErrno(errno);
    return NoError;
}

FileFault createFolders(const std::string &folder)
{
    std::string f = folder;
    while (f.size() > 1 && endsWithSep(f))
        f.pop_back();
    if (f.empty() || holdsNul(f))
        return faultFromErrno(EINVAL, folder);
    struct stat st{};
    // An existing name ends the climb: a folder is success, anything else is ENOTDIR naming this
    // level.
    if (::stat(f.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? FileFault{} : faultFromErrno(ENOTDIR, f);
    // ENOTDIR: a level above is no folder, and the fault names that level rather than this one.
    const int err = errno;
    if (err != ENOENT && err != ENOTDIR)
        return faultFromErrno(err, f);
    // The parent is made first; cut > 0 stops at a top level such as "/a", whose parent is the
    // root. For "/a/b" it makes "/a", then "/a/b".
    if (const std::size_t cut = f.find_last_of(kSep); cut != std::string::npos && cut > 0)
        if (FileFault above = createFolders(f.substr(0, cut)))
            return above;
    // EEXIST counts as success, so a folder that appeared between the stat and the mkdir is no
    // fault.
    if (::mkdir(f.c_str(), 0777) != 0 && errno != EEXIST)
        return faultFromErrno(errno, f);
    return {};
}

bool canWriteIn(const std::string &folder)
{
    // mkstemp replaces the six X's with a unique suffix and creates the file, so no existing file
    // is touched.
    std::string probe = withTrailingSep(folder) + ".zovek-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

int changeFolder(const std::string &folder)
{
    if (folder.empty())
        return PathNotFound;
    if (holdsNul(folder))
        return runErrorFromErrno(EINVAL);
    if (::chdir(folder.c_str()) != 0) {
        const int code = runErrorFromErrno(errno);
        // When the host's reason maps to FileNotFound, PathNotFound is reported instead, since a
        // folder was asked for.
        return code == FileNotFound ? PathNotFound : code;
    }
    return NoError;
}

std::string currentFolder()
{
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size()))
        return {};
    // getcwd writes a NUL-terminated name into the 4096-byte buffer, and the string is cut back to
    // it; a longer name makes getcwd fail and yields an empty string.
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

static char fold(char c)
{
    return char(std::tolower(static_cast<unsigned char>(c)));
}

bool matchesPattern(const std::string &name, const std::string &pattern)
{
    // Iterative glob with one backtrack point: linear enough for file names.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star and the name position it started at are remembered; at first the star
            // matches nothing.
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // On a mismatch after a star, the star takes one more character and the rest of the
            // pattern is tried again. For "a*c" against "abbc", the star grows to "bb" before "c"
            // matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest, so "abc" matches "abc*".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

namespace {

bool sameButForCase(const std::string &a, const std::string &b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::string nameInAnyCase(const std::string &path)
{
    struct stat st{};
    // Anything found under the exact name (lstat, so a dangling link counts), or any error other
    // than ENOENT, returns path unchanged.
    if (holdsNul(path) || ::lstat(path.c_str(), &st) == 0 || errno != ENOENT)
        return path;
    const std::size_t cut = path.find_last_of(kSep);
    // folder keeps its trailing separator, so folder + found forms a full name.
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return path;
    std::string best;
    bool bestOrdinary = false;
    timespec bestTime{};
    while (dirent *e = ::readdir(dir)) {
        const std::string found = e->d_name;
        if (!sameButForCase(found, name))
            continue;
        struct stat fs{};
        const bool ordinary = ::stat((folder + found).c_str(), &fs) == 0 && S_ISREG(fs.st_mode);
        const timespec t = fs.st_mtim;
        // Rank is ordinary file first, then latest modification time; a failed stat leaves a
        // candidate non-ordinary with whatever time fs held. Equal ranks go to the smaller name by
        // bytes.
        const auto rank = [](bool ord, const timespec &time) {
            return std::make_tuple(ord, time.tv_sec, time.tv_nsec);
        };
        if (best.empty() || rank(ordinary, t) > rank(bestOrdinary, bestTime) ||
            (rank(ordinary, t) == rank(bestOrdinary, bestTime) && found < best)) {
            best = found;
            bestOrdinary = ordinary;
            bestTime = t;
        }
    }
    ::closedir(dir);
    return best.empty() ? path : folder + best;
}

int listFiles(const std::string &folder, const std::string &pattern, std::vector<std::string> &names,
              std::string *reason)
{
    names.clear();
    // No folder has such a name: it lists nothing, as a missing folder does; changing to it fails.
    if (holdsNul(folder))
        return NoError;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir) {
        const int err = errno;
        // A missing folder, or a level above it that is no folder, lists nothing rather than
        // failing.
        if (err == ENOENT || err == ENOTDIR)
            return NoError;
        if (reason)
            *reason = std::strerror(err);
        return runErrorFromErrno(err);
    }
    const std::string base = withTrailingSep(folder);
    while (dirent *e = ::readdir(dir)) {
        std::string name = e->d_name;
        // Names starting with a dot are hidden and skipped, which also drops "." and "..".
        if (name.empty() || name[0] == '.')
            continue;
        if (!matchesPattern(name, pattern))
            continue;
        struct stat st{};
        if (::stat((base + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // The comparison folds case, so "b.dat" and "B.dat" sort side by side ahead of "c.dat".
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return fold(x) < fold(y); });
    });
    return NoError;
}

} // namespace zovek
