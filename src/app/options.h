#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSettings;

// The user's settings: the five folders, the rotation quality and one stored flag,
// kept in an INI-format settings file under the key SettingsKey.
class TOptions {
public:
    using TextCallback = std::function<void(const QString&)>;

    TOptions();
    ~TOptions();

    TextCallback OnStatus;
    TextCallback OnDetail;
    bool Modified = false;
    QString TempletPath;
    QString AlbumPath;
    QString TempPath;
    QString OutputPath;
    QString FunctionPath;
    bool LoadAlbumOnStart = false;
    int RotateMode = 0;

    void Load();
    void Save();
    void ResetToDefaults();

    void SetTempletPath(const QString& path);
    void SetAlbumPath(const QString& path);
    void SetTempPath(const QString& path);
    void SetOutputPath(const QString& path);
    void SetFunctionPath(const QString& path);
    void SetLoadAlbumOnStart(bool value);
    void SetRotateMode(int mode);

    static int RotateModeFromText(const QString& text);
    static QString RotateModeText(int mode);

    // The settings file every TOptions uses. Defaults to Pictavo.conf in the user's
    // configuration folder; tests point it at a temporary file.
    static void SetStoreFile(const QString& path);
    static QString StoreFile();

    // The main window's placement between runs, as the window saved it. It is kept in
    // the settings file in a group of its own, apart from the option values. Empty
    // when none is stored or the file cannot be read.
    static QByteArray LoadWindowGeometry();
    // False when it could not be written (the program then only forgets it).
    static bool SaveWindowGeometry(const QByteArray& geometry);

private:
    std::unique_ptr<QSettings> OpenStore() const;
    void Status(const QString& text) const;
    void Detail(const QString& text) const;
    void SetPath(QString& field, const QString& path);
};
