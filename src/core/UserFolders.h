#pragma once
// Where the user's own files are kept, and how: in the desktop's folders for this component, private to the
// user whoever runs it (folders 0700, files 0600), never beside the program. The application folder that
// ships with the component is read, never written.

#include <QString>

namespace stelvan::UserFolders {

// The user's configuration folder (settings, own stocks, the recall journal), made private on first use.
QString configFolder();
// The user's data folder (changed templates and grid layouts), made private on first use.
QString dataFolder();

// Makes the folder and any missing above it, and leaves the folder itself open to its owner only.
bool makePrivateFolder(const QString& path);
// Makes the missing folders of a path. A folder made inside a private folder is private too, so
// everything under the user's folders stays private; elsewhere folders are made as the system makes them.
bool makeFolders(const QString& path);
// Whether only the folder's owner may enter it or read it.
bool isPrivateFolder(const QString& path);

// The application folder installed with the component (share/stelvan beside its library), or empty
// when there is none. It belongs to the system: nothing is ever written into it.
QString shippedApplicationFolder();
// Whether the path is that folder or lies inside it.
bool isShippedApplicationData(const QString& path);

}  // namespace stelvan::UserFolders
