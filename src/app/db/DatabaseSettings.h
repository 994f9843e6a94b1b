#pragma once
// The credentials the comparison connects with (a user name and a password) and the
// Firebird server of this machine.
//
// Where they come from, the first that has a value wins, each item on its own:
//   1. the environment: TALLORA_DB_USER, TALLORA_DB_PASSWORD and TALLORA_DB_SERVER (set
//      but empty counts, except for the server);
//   2. the settings file: TALLORA_DB_SETTINGS names it, else
//      $XDG_CONFIG_HOME/talloraxml/database.conf (~/.config/talloraxml/database.conf;
//      on Windows %LOCALAPPDATA%\TalloraXML\database.conf, in a folder of this user alone);
//   3. the defaults SYSDBA and masterkey (Firebird's stock credentials) and localhost.
//
// The settings file holds lines "user = NAME", "password = SECRET" and "server =
// HOST[/PORT]"; blank lines and
// lines starting with '#' are ignored, blanks around the name and the value are dropped.
// Because it may hold the password, a settings file that anybody but its owner may read
// or write is refused (chmod 600 fixes it; on Windows, an access list that lets anybody
// else in: the message names the icacls command that fixes it). A file named by TALLORA_DB_SETTINGS must
// exist; the default file may be absent.
//
// The password is never part of a message: errors name the file, the line and the key.
#include <QString>

namespace tallora {

class DatabaseSettings {
public:
    static constexpr const char* kDefaultUserName = "SYSDBA";
    static constexpr const char* kDefaultPassword = "masterkey";
    static constexpr const char* kDefaultServer = "localhost";

    // The defaults.
    DatabaseSettings();

    // Reads the environment and the settings file. Throws tallora::Exception when the
    // settings file cannot be read, is readable by others or holds a line it does not
    // understand.
    static DatabaseSettings Load();

    // The settings file that Load reads: TALLORA_DB_SETTINGS when set, else the default.
    static QString SettingsFilePath();
    // The default place of the settings file.
    static QString DefaultSettingsFilePath();

    const QString& UserName() const { return userName_; }
    const QString& Password() const { return password_; }
    // The Firebird server of this machine, HOST or HOST/PORT, through which a local
    // database file is reached when that server holds it.
    const QString& Server() const { return server_; }

private:
    QString userName_;
    QString password_;
    QString server_;
};

} // namespace tallora
