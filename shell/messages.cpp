#include "messages.h"

#include <QApplication>
#include <QMessageBox>

namespace nettar {

namespace {

class BoxMessages : public MessageService {
public:
    void show(QWidget* parent, const Message& m) override {
        QMessageBox box(parent);
        box.setWindowTitle(m.title.isEmpty() ? QApplication::applicationDisplayName() : m.title);
        box.setText(m.text);
        switch (m.icon) {
        case Message::Icon::Stop: box.setIcon(QMessageBox::Critical); break;
        case Message::Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Message::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Message::Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }
};

BoxMessages& boxMessages() {
    static BoxMessages instance;
    return instance;
}

MessageService* current = nullptr;

}  // namespace

MessageService& messages() { return current ? *current : boxMessages(); }

MessageService* setMessageService(MessageService* service) {
    MessageService* old = current;
    current = service;
    return old;
}

void showStop(QWidget* parent, const QString& title, const QString& text) {
    messages().show(parent, {title, text, Message::Icon::Stop});
}

RecordingMessages::RecordingMessages() { previous_ = setMessageService(this); }

RecordingMessages::~RecordingMessages() { setMessageService(previous_); }

void RecordingMessages::show(QWidget*, const Message& message) {
    shown.push_back(message);
    if (onShow) onShow(message);
}

}  // namespace nettar
