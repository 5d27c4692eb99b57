#pragma once

#include <QList>
#include <QString>
#include <QUuid>

// A speech bubble over the cabinet: a timed message or a standing prompt. Its id is fixed when it
// is made, so a message's timer can tell whether the message on screen is still its own.
struct Bubble {
    struct Action {
        QString id; // handed to CabinetModel::bubbleAction when the button is pressed
        QString title;
        bool primary = false;

        friend bool operator==(const Action&, const Action&) = default;
    };

    QUuid id;
    QString text;
    QList<Action> actions; // the buttons in order; none for plain messages

    // A bubble with a fresh id.
    static Bubble make(const QString& text, const QList<Action>& actions = {})
    {
        return {QUuid::createUuid(), text, actions};
    }

    friend bool operator==(const Bubble&, const Bubble&) = default;
};
