// The glass entry screen shared by the four makers: glass name, nd and vd.
#pragma once

#include "platform/ui/screen.h"

#include <QString>

#include <array>
#include <functional>

class EntryField;
class QCompleter;
class QLabel;
class QPushButton;
class QStringListModel;

// What tells one maker's screen from another's (UTF-8 texts).
struct GlassMember {
    const char* screenName;  // object name, as the global reference
    const char* title;
    const char* heading;
    const char* fieldStem;   // Ed_<stem>Kiji, Ed_<stem>ND, Ed_<stem>VD
    const char* nameExample;
    const char* vdExample;
    const char* makerText;   // written to the glass record
    const char* question;
    bool closeButtonFirst;   // tab order close, name, vd, nd instead of name, nd, vd, close
};

class TGlassFrm : public Screen {
    Q_OBJECT
public:
    explicit TGlassFrm(const GlassMember& member);

    const GlassMember& member;
    QLabel* Label1;     // maker heading
    EntryField* EdKiji;
    EntryField* EdND;
    EntryField* EdVD;
    QLabel* Label7;     // the hint, red after Enter in vd
    QPushButton* Button1;

    // Closing with the glass chosen: the maker, glass name, nd and vd for the selection screen.
    std::function<void(const std::array<QString, 4>& record)> onRecord;

    void KijiKeyPress(char& key);
    void NDKeyPress(char& key);
    void VDKeyPress(char& key);
    void FieldEnter(EntryField* field);
    void FieldExit(EntryField* field);
    void Button1Click();
    // nd and vd of a catalogue glass of this maker, into whichever of the two is still
    // empty, as the show left it, or as the catalogue last filled it (a figure the user
    // typed stays); nothing for a name the catalogue does not know.
    void FillFromCatalogue(const QString& name);
    // The catalogue names offered for the name field, those that begin with the text first.
    QCompleter* completer() const { return m_completer; }

protected:
    void FormShow() override;

private:
    void buildLayout();
    void offerCatalogueNames();
    void offerNamesFor(const QString& text);

    QCompleter* m_completer = nullptr;
    QStringListModel* m_names = nullptr;
    QString m_filledND;  // what the catalogue last put into nd and vd
    QString m_filledVD;
};
