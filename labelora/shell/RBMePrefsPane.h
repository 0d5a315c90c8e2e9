// The Me preference pane: which address-book card is the user's own ("My
// Person ID"), and the logo and signature pictures ("My Logo", "My
// Signature") that the sender fields of a design show.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"

#include <QList>

class QListWidget;
class RBDragImageView;
class RBSearchField;

namespace platform {
class ABAddressBook;
}

class RBMePrefsPane : public QKPreferencePane {
public:
    using PersonList = QList<platform::ABPersonRef>;

    // The shared address book when none is given.
    explicit RBMePrefsPane(platform::ABAddressBook* addressBook = nullptr, QWidget* parent = nullptr);
    ~RBMePrefsPane() override;

    QString mainNibName() const override { return QStringLiteral("PrefsMe"); }

    void readAddressBook();
    void selectMePerson();
    void processSearchStr(const QString& text);
    PersonList recordsMatchingSearchStr(const QString& text, const PersonList& source) const;
    // Company cards by their organisation; "Contact Sort Field" 3 sorts as 0.
    static bool comparePeopleForSort(const platform::ABPersonRef& a, const platform::ABPersonRef& b);
    QString titleForRow(qint64 row) const;

    void imageWellAction(RBDragImageView* well);
    void setLogoButtonAction();
    void setSignatureButtonAction();
    // The open panel ended with the chosen file (empty when cancelled).
    void openPanelDidEnd(const QString& path);
    void clearLogoButtonAction();
    void clearSignatureButtonAction();
    void makeMyCardAction();
    void createSignatureButtonAction();

    // The stored form of a picture: its EPS or PDF data, else TIFF with LZW compression.
    static QByteArray storedImageData(const platform::Image& image);
    // The user's name written in a script face at 88 points, holding eight times its nominal resolution.
    static platform::ImageRef signatureImage(const QString& text);

    const PersonList& personArray() const { return _personArray; }
    QListWidget* contactsTable() const { return _contactsTable; }
    RBDragImageView* logoImageWell() const { return _logoImageWell; }
    RBDragImageView* signatureImageWell() const { return _signatureImageWell; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    void reloadTable();
    void runOpenPanel();
    void showStoredImage(RBDragImageView* well, const QString& key);
    platform::ABPersonRef personWithUniqueId(const QString& uniqueId) const;

    platform::ABAddressBook* _addressBook;
    QListWidget* _contactsTable = nullptr;
    RBSearchField* _searchField = nullptr;
    RBDragImageView* _logoImageWell = nullptr;
    RBDragImageView* _signatureImageWell = nullptr;
    PersonList _personArray;
    bool _openLogoImage = false;
    platform::ScopedObserver _observer;
};
