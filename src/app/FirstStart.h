#pragma once

#include <QString>

namespace zovek {

// Where the shipped sample data files are put for a new user: the application folder's data folder.
QString sampleDataFolder(const QString &appFolder);

// What became of putting the samples in place.
struct SampleInstall
{
    bool folderReady = false; // the data folder is there to start on
    QString failure;          // empty when every sample is in place
};

// Creates the data folder when it is missing and copies each shipped sample from source into
// it; a file already there is the user's and is never replaced.
SampleInstall installSamples(const QString &appFolder, const QString &source = QStringLiteral(":/samples"));

} // namespace zovek
