// The conversion of ready-made designs of the first file version: packages
// ending in "quomh" below the designs folder get a preview of at most
// 120 × 120 points and the extension of their kind. Links are not followed,
// folders are walked in name order, and a design whose conversion fails is
// left as it was.
#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QKProgressWindow;

class RBVersion1Designs {
public:
    // Opens a new untitled design (the new-document action).
    using NewDocument = std::function<void()>;

    explicit RBVersion1Designs(NewDocument newDocument);
    ~RBVersion1Designs();

    // The walk over the designs folder; sets "Check For Version 1 Files" to NO when it ran to its end.
    void updateVersion1TemplateFiles();
    // Converts the designs below the folder; NO when the user chose to convert later.
    bool processVersion1FilesAtPath(const QString& folder);
    // Converts one design; false when it stays a version-1 design.
    static bool updateVersion1FileAtPath(const QString& path, bool isLabel, bool isEnvelope, bool isLetterhead,
        bool isContactList, bool isMatchedSet);

    // The preview size of a picture w × h: at most 120 on each side, proportions kept.
    static QSize convertedPreviewSize(const QSize& size);
    // A folder shown as one document: a folder with a design or kit extension.
    static bool isPackage(const QString& path);

    bool convertingV1Files() const { return _convertingV1Files; }

private:
    bool askToConvert();

    NewDocument _newDocument;
    bool _convertingV1Files = false;
    std::unique_ptr<QKProgressWindow> _conversionProgressWindow;
};
