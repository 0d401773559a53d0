#pragma once
// Answers the main window's dialogs from queues a test fills, and records what was asked.
#include "ui/main_window/main_dialogs.h"
#include <QStringList>
#include <deque>

class ScriptedDialogs : public TMainDialogs {
public:
    std::deque<std::optional<TAlbumFields>> albumAnswers;
    std::deque<std::optional<QStringList>> photoAnswers;
    std::deque<std::optional<TPhotoFields>> propertyAnswers;
    std::deque<bool> adjustAnswers;
    QString openAnswer;
    QString saveAnswer;

    QStringList photoDialogAlbums; // the album name each add photo dialog was given
    QStringList adjustedFiles;
    QString proposedSaveName;
    int albumDialogs = 0;
    int openDialogs = 0;
    int optionsShown = 0;
    int exportsShown = 0;

    // The next queued answer; a cancelled dialog when none is left.
    template <class T> static std::optional<T> Take(std::deque<std::optional<T>>& queue) {
        std::optional<T> value;
        if (!queue.empty()) {
            if (queue.front().has_value())
                value.emplace(*queue.front());
            queue.pop_front();
        }
        return value;
    }
    std::optional<TAlbumFields> EditAlbum(TAlbum*) override {
        ++albumDialogs;
        return Take(albumAnswers);
    }
    std::optional<QStringList> ChoosePhotos(const QString& albumName) override {
        photoDialogAlbums.append(albumName);
        return Take(photoAnswers);
    }
    std::optional<TPhotoFields> EditPhoto(const TPhotoFields&) override { return Take(propertyAnswers); }
    bool AdjustPicture(const QString& file) override {
        adjustedFiles.append(file);
        if (adjustAnswers.empty())
            return false;
        const bool answer = adjustAnswers.front();
        adjustAnswers.pop_front();
        return answer;
    }
    void EditOptions(TOptions&) override { ++optionsShown; }
    QString OpenAlbumFile(const QString&) override {
        ++openDialogs;
        return openAnswer;
    }
    QString SaveAlbumFile(const QString&, const QString& proposed) override {
        proposedSaveName = proposed;
        return saveAnswer;
    }
    QStringList exportFolders; // output, template and temp folder of the last export
    void ExportAlbum(TAlbum&, TOptions&, const QString& output, const QString& templet,
                     const QString& temp) override {
        ++exportsShown;
        exportFolders = {output, templet, temp};
    }
};
