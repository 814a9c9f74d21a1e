#pragma once

#include <QString>

namespace zovek {

// Where the shipped sample data files are put for a new user: the application folder's data
// folder when the program may write there, else the user's own data folder, so an installed
// copy in a folder the user cannot write still starts on samples the user can change and save.
QString sampleDataFolder(const QString &appFolder);
QString userSampleFolder();

// What became of putting the samples in place.
struct SampleInstall
{
    bool folderReady = false;  // folder is there to start on
    QString folder;            // where the samples went
    bool inUserFolder = false; // the application folder's data folder could not be written
    QString notAFolder;        // when that is why: the name in its way that is no folder
    // Neither folder could take the samples, but the application folder's data folder holds them
    // to be read: the program starts there, where nothing can be saved.
    bool readOnly = false;
    QString failure;           // empty when every sample is in place
};

// Creates the data folder when it is missing and copies each shipped sample from source into
// it; a file already there is the user's and is never replaced.
SampleInstall installSamples(const QString &appFolder, const QString &source = QStringLiteral(":/samples"));

} // namespace zovek
