/*
 * Keeps the user's options in an INI settings file and moves them between that file and a
 * TOptions. OpenStore creates the file when needed and enters the group named by SettingsKey. Load
 * reads each value; for one that is absent it writes the start-up default back and takes it. Save
 * writes all of them. The Set methods raise Modified only on a real change, and Save clears it
 * only after the file was synced without error. The window geometry lives outside that group and
 * is handled without OpenStore.
 */
#include "app/options.h"
#include "app/constants.h"
#include "app/fatal_error.h"
#include "app/paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kTempletValue = QStringLiteral("Default Templet Path");
const QString kAlbumValue = QStringLiteral("Default Album Path");
const QString kTempValue = QStringLiteral("Default Temp Path");
const QString kOutputValue = QStringLiteral("Default Output Path");
const QString kFunctionValue = QStringLiteral("Default Function Path");
const QString kLoadAlbumValue = QStringLiteral("Load Album On Start");
const QString kRotateValue = QStringLiteral("Rotate Mode");
const QString kOpenFailure = QStringLiteral("Can not open registry.(Options)");
const QString kWindowGroup = QStringLiteral("Window");
const QString kGeometryValue = QStringLiteral("Main Window Geometry");

// One path shared by every TOptions and by the static geometry calls; empty means the default
// location.
QString& StoreFileOverride() {
    static QString path;
    return path;
}
} // namespace

TOptions::TOptions() = default;
TOptions::~TOptions() = default;

void TOptions::SetStoreFile(const QString& path) {
    StoreFileOverride() = path;
}

QString TOptions::StoreFile() {
    if (!StoreFileOverride().isEmpty())
        return StoreFileOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Marovin Software/Pictavo.conf");
}

QByteArray TOptions::LoadWindowGeometry() {
    const QString file = StoreFile();
    // Without a settings file there is nothing to read, so no QSettings is made and the result is
    // empty.
    if (!QFileInfo(file).isFile())
        return QByteArray();
    QSettings store(file, QSettings::IniFormat);
    const QVariant value = store.value(kWindowGroup + QLatin1Char('/') + kGeometryValue);
    // A stored value of any other type counts as none, so the window gets an empty placement.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

bool TOptions::SaveWindowGeometry(const QByteArray& geometry) {
    const QString file = StoreFile();
    // The parent folder is made first; when that fails, nothing is written and the result is
    // false.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSettings store(file, QSettings::IniFormat);
    store.setValue(kWindowGroup + QLatin1Char('/') + kGeometryValue, geometry);
    store.sync();
    // sync writes at once, so status tells whether this write reached the file.
    return store.status() == QSettings::NoError;
}

std::unique_ptr<QSettings> TOptions::OpenStore() const {
    // Opening creates the file (the key) when it is missing; a folder or file that
    // cannot be created or written counts as a store that cannot be opened.
    const QString file = StoreFile();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return nullptr;
    QFile probe(file);
    // Opening for ReadWrite creates a missing file and fails on one that cannot be created or
    // written.
    if (!probe.open(QIODevice::ReadWrite))
        return nullptr;
    probe.close();
    auto store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    if (store->status() == QSettings::AccessError)
        return nullptr;
    // mid(1) drops the leading "/" of SettingsKey; every option value below is read and written
    // inside this group.
    store->beginGroup(SettingsKey.mid(1));
    return store;
}

void TOptions::Status(const QString& text) const {
    // With no callback set, progress texts go nowhere.
    if (OnStatus)
        OnStatus(text);
}

void TOptions::Detail(const QString& text) const {
    if (OnDetail)
        OnDetail(text);
}

void TOptions::Load() {
    Status(QStringLiteral("Loading default options..."));
    Detail(QString());
    auto store = OpenStore();
    // A store that cannot be opened is reported, and every option keeps its current value.
    if (!store) {
        ReportFatalError(kOpenFailure);
        return;
    }
    // One row per folder ties together its progress text, stored name, field, start-up default and
    // setter, so the loop treats all five folders alike.
    struct Folder {
        QString detail;
        QString value;
        QString* field;
        const QString* fallback;
        void (TOptions::*setter)(const QString&);
    };
    const Folder folders[] = {
        {QStringLiteral("Loading default templet path."), kTempletValue, &TempletPath, &DefaultTempletPath,
         &TOptions::SetTempletPath},
        {QStringLiteral("Loading default album path."), kAlbumValue, &AlbumPath, &DefaultAlbumPath,
         &TOptions::SetAlbumPath},
        {QStringLiteral("Loading default temp path."), kTempValue, &TempPath, &DefaultTempPath,
         &TOptions::SetTempPath},
        {QStringLiteral("Loading default Output path."), kOutputValue, &OutputPath, &DefaultOutputPath,
         &TOptions::SetOutputPath},
        {QStringLiteral("Loading default function path."), kFunctionValue, &FunctionPath,
         &DefaultFunctionPath, &TOptions::SetFunctionPath},
    };
    for (const Folder& folder : folders) {
        Detail(folder.detail);
        // A stored folder goes straight into the field with a trailing "/" added, bypassing the
        // setter, so it does not mark Modified.
        if (store->contains(folder.value)) {
            *folder.field = JoinPath(store->value(folder.value).toString(), QString());
        } else {
            // A missing value gets the start-up default written back, and the default is taken
            // through the setter, which marks Modified when it differs from the field (an empty
            // field on a new TOptions, for example).
            store->setValue(folder.value, *folder.fallback);
            (this->*folder.setter)(*folder.fallback);
            // Nobody made the user's own folders at install time, as the staging does for
            // a program folder; made now, the first start does not greet the user with the
            // options dialog. One that cannot be made still opens it.
            if (DefaultFoldersFollowUser)
                ForceFolders(*folder.fallback);
        }
    }
    Detail(QStringLiteral("Loading user setting."));
    if (store->contains(kLoadAlbumValue)) {
        // Any non-zero integer counts as true; text that is not a number gives 0 and so false.
        LoadAlbumOnStart = store->value(kLoadAlbumValue).toInt() != 0;
    } else {
        store->setValue(kLoadAlbumValue, 0);
        SetLoadAlbumOnStart(false);
    }
    if (store->contains(kRotateValue)) {
        // Texts it does not know give mode 1, the same as ierBilinear.
        RotateMode = RotateModeFromText(store->value(kRotateValue).toString());
    } else {
        store->setValue(kRotateValue, DefaultRotateMode);
        SetRotateMode(RotateModeFromText(DefaultRotateMode));
    }
    // Synced here so that the defaults written for missing values reach the file and a failed
    // write is reported.
    store->sync();
    if (store->status() != QSettings::NoError)
        ReportFatalError(kOpenFailure);
}

void TOptions::Save() {
    auto store = OpenStore();
    if (!store) {
        ReportFatalError(kOpenFailure);
        return;
    }
    store->setValue(kTempletValue, JoinPath(TempletPath, QString()));
    store->setValue(kAlbumValue, JoinPath(AlbumPath, QString()));
    store->setValue(kTempValue, JoinPath(TempPath, QString()));
    store->setValue(kOutputValue, JoinPath(OutputPath, QString()));
    store->setValue(kFunctionValue, JoinPath(FunctionPath, QString()));
    store->setValue(kLoadAlbumValue, LoadAlbumOnStart ? 1 : 0);
    const QString mode = RotateModeText(RotateMode);
    // A mode outside 0 to 2 has no text, so the stored rotate value stays as it was.
    if (!mode.isEmpty())
        store->setValue(kRotateValue, mode);
    store->sync();
    // A write that did not reach the disk must not pass for a save.
    if (store->status() != QSettings::NoError) {
        ReportFatalError(kOpenFailure);
        return;
    }
    Modified = false;
}

void TOptions::ResetToDefaults() {
    // Goes through the setters, so Modified rises only for values that actually change.
    SetAlbumPath(DefaultAlbumPath);
    SetTempletPath(DefaultTempletPath);
    SetTempPath(DefaultTempPath);
    SetOutputPath(DefaultOutputPath);
    SetFunctionPath(DefaultFunctionPath);
    SetLoadAlbumOnStart(false);
    SetRotateMode(RotateModeFromText(DefaultRotateMode));
}

void TOptions::SetPath(QString& field, const QString& path) {
    if (path == field)
        return;
    // Stored folders always end with "/"; for example, "/data/Album" becomes "/data/Album/".
    field = JoinPath(path, QString());
    Modified = true;
}

void TOptions::SetTempletPath(const QString& path) {
    SetPath(TempletPath, path);
}
void TOptions::SetAlbumPath(const QString& path) {
    SetPath(AlbumPath, path);
}
void TOptions::SetTempPath(const QString& path) {
    SetPath(TempPath, path);
}
void TOptions::SetOutputPath(const QString& path) {
    SetPath(OutputPath, path);
}
void TOptions::SetFunctionPath(const QString& path) {
    SetPath(FunctionPath, path);
}

void TOptions::SetLoadAlbumOnStart(bool value) {
    if (value == LoadAlbumOnStart)
        return;
    LoadAlbumOnStart = value;
    Modified = true;
}

void TOptions::SetRotateMode(int mode) {
    if (mode == RotateMode)
        return;
    RotateMode = mode;
    Modified = true;
}

// ierFast gives 0, ierBicubic 2 and every other text 1; RotateModeText maps 0 to 2 back to the
// same three texts.
int TOptions::RotateModeFromText(const QString& text) {
    if (text == QLatin1String("ierFast"))
        return 0;
    if (text == QLatin1String("ierBicubic"))
        return 2;
    return 1;
}

QString TOptions::RotateModeText(int mode) {
    switch (mode) {
    case 0:
        return QStringLiteral("ierFast");
    case 1:
        return QStringLiteral("ierBilinear");
    case 2:
        return QStringLiteral("ierBicubic");
    default:
        return QString();
    }
}
