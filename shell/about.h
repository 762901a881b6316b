// The About window: version, the maker's contact details, a legal warning and
// the user's choice whether the window greets every start of the program.
#pragma once

#include <QString>

#include "shell/form.h"

class QCheckBox;

namespace nettar {

// The program's version as the About window shows it: major plain, minor with
// at least two digits, revision with at least three ("Version: 1.01.000").
QString versionLine(int major, int minor, int revision);
QString programVersionLine();

// ViewAbout, the About-at-start-up preference: read once at start-up, changed
// by the About window's check box, written whenever the About window closes.
// Kept in an INI file of the data folder, apart from the settings store.
class AboutPreference {
public:
    // The file in the data folder that holds the preference.
    static QString fileName() { return QStringLiteral("nettar2009.ini"); }

    explicit AboutPreference(QString iniPath);

    // Reads the stored value. Before it has ever been written, or when the
    // file cannot be read, the About window is shown (true).
    void load();
    // False when the file could not be written; the file is then left as it was.
    bool save() const;

    bool viewAbout() const { return viewAbout_; }
    void setViewAbout(bool on) { viewAbout_ = on; }
    const QString& path() const { return path_; }

private:
    QString path_;
    bool viewAbout_ = true;
};

class AboutWindow : public CalculatorForm {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("About Nettar 2009..."); }

    explicit AboutWindow(AboutPreference& preference, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* e) override;
    void escapePressed() override { closeWindow(); }

private:
    AboutPreference& preference_;
    QCheckBox* check1_ = nullptr;
};

}  // namespace nettar
