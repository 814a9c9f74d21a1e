#pragma once

#include <QString>

namespace zovek {

// Where a new user's sample problems are put: the user's own data folder, whether the program
// runs installed or from where it was built, so that the user's files never live among the
// program's own (a build tree is deleted and rebuilt at will).
QString userSampleFolder();

// The samples an installed copy ships, read-only, beside its executable's folder
// (`<prefix>/share/zovek/samples` for `<prefix>/bin`); a copy that is not installed has none.
QString installedSampleFolder(const QString &appFolder);

// What became of putting the samples in place.
struct SampleInstall
{
    bool folderReady = false;  // folder is there to start on
    QString folder;            // where the samples went
    // The user's folder could not take the samples, but the installed copy's samples can be
    // read: the program starts there, where nothing can be saved.
    bool readOnly = false;
    QString failure;           // empty when every sample is in place
};

// Creates the user's data folder when it is missing and copies each shipped sample from source
// into it; a file already there is the user's and is never replaced.
SampleInstall installSamples(const QString &appFolder, const QString &source = QStringLiteral(":/samples"));

} // namespace zovek
