#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <vector>

// The numbers that the names in one folder hold, by the name (as the file system spells it) they
// number: "report 7.pdf" holds 7 for "report.pdf", in the form FileName::numbered writes. A folder
// of thousands thus keeps little: no name, only numbers. Filled from a listing of the folder, then
// kept true by the names made and removed there since.
class NumberedNames {
public:
    // A name the folder's listing gave: each comes once, so it is added without a look.
    void listed(QByteArrayView name);
    // A name made in the folder since, which the listing may have given already.
    void made(QByteArrayView name);
    // A name removed from the folder.
    void removed(QByteArrayView name);

    // The numbers held for the name, in no particular order, or none.
    const std::vector<quint32>* numbersOf(const QByteArray& name) const;

private:
    // A name's numbers: in listing order until a change touches them, then sorted, each once.
    struct Held {
        std::vector<quint32> numbers;
        bool sorted = false;
    };
    enum class Change { listed, made, removed };

    void change(QByteArrayView name, Change how);
    void hold(QByteArrayView stem, QByteArrayView tail, quint32 number, Change how);

    QHash<QByteArray, Held> held_;
    // The name last given a number and its numbers (valid until the next name is added): numbered
    // names mostly come in runs of one name.
    QByteArray key_;
    Held* last_ = nullptr;
};
