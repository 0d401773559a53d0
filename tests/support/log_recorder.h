#pragma once
// Records the messages of Qt's logging categories for as long as it lives, with the
// given filter rules in force (an empty text: each category's own default).
#include <QList>
#include <QLoggingCategory>
#include <QString>

class LogRecorder {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    explicit LogRecorder(const QString& rules = QString()) {
        Messages().clear();
        QLoggingCategory::setFilterRules(rules);
        previous_ = qInstallMessageHandler(&Record);
    }
    ~LogRecorder() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const QList<Message>& messages() const { return Messages(); }
    // The texts of one category's messages.
    QStringList TextsOf(const QString& category) const {
        QStringList texts;
        for (const Message& m : Messages())
            if (m.category == category)
                texts.append(m.text);
        return texts;
    }

private:
    static QList<Message>& Messages() {
        static QList<Message> messages;
        return messages;
    }
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        Messages().append({type, QString::fromLatin1(context.category), text});
    }
    QtMessageHandler previous_;
};
