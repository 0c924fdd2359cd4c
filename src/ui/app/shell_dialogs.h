// The application shell's own dialogs: Password, Configuration, About and
// Get Started.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/port_choices.h"
#include "core/app/settings_store.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Template 146: the maintenance access code, typed hidden and in lowercase.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);
    QLineEdit* Edit() const { return edit_; }
    // The entered text when the dialog ends with OK.
    static std::optional<std::string> Ask(QWidget* parent = nullptr);

private:
    QLineEdit* edit_;
};

// Template 174: which COM port the programming lead is on, and the serial
// device each COM number stands for, chosen from the ports present (with
// their adapters) or typed.
class ConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    using Paths = std::array<std::string, tq47::kComPortCount>;
    // The devices present, asked again by Refresh.
    using PortSource = std::function<std::vector<tq47::PortChoice>()>;
    ConfigurationDialog(int comPort, const Paths& paths, PortSource ports, QWidget* parent = nullptr);
    ConfigurationDialog(int comPort, const Paths& paths, const std::vector<tq47::PortChoice>& ports,
                        QWidget* parent = nullptr);

    int ComPort() const;  // 1-4
    Paths DevicePaths() const;
    QRadioButton* PortButton(int port) const { return buttons_[port - 1]; }
    QComboBox* PathBox(int port) const { return paths_[port - 1]; }
    QPushButton* RefreshButton() const { return refresh_; }
    // Lists the devices present again; each COM keeps the path it shows.
    void RefreshPorts();

protected:
    // Enter does nothing unless the focus is on OK or Cancel (a button then
    // takes it itself), so Enter on a port choice never closes the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QRadioButton*, tq47::kComPortCount> buttons_{};
    std::array<QComboBox*, tq47::kComPortCount> paths_{};
    QPushButton* refresh_ = nullptr;
    PortSource ports_;
};

// Template 165.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

// Template 166, caption "HELP": the Get Started text.
class GetStartedDialog : public QDialog {
    Q_OBJECT
public:
    explicit GetStartedDialog(QWidget* parent = nullptr);
};
