// What becomes of a finished recording: the title and note window type of
// the note it goes into, and, when the user links rather than copies it,
// its file moved into the user's videos or pictures folder.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <optional>

class LWRecordedMedia {
public:
    // The recorder's media types.
    enum MediaType : qint64 { Movie = 1, Audio = 2, Picture = 3 };

    // "Recording", or "Picture" for a picture (table "AV Recorder").
    static QString titleForMediaType(qint64 mediaType);
    // The note window type: 7 audio, 4 picture, 5 otherwise.
    static qint64 noteWindowTypeForMediaType(qint64 mediaType);
    // "Varimel" in the user's videos folder (movies and audio) or pictures folder.
    static QString linkFolderForMediaType(qint64 mediaType);

    // Moves the recorded file into the link folder (made when missing) as
    // "<title>.<extension>", or "<title> 2.<extension>" and so on when that
    // name is taken; nothing there is ever replaced. Answers the new path.
    static std::optional<QString> linkRecording(
        const QString& recordedPath, qint64 mediaType, platform::Error* error = nullptr);
};
