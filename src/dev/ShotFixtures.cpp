/*
 * Makes up the papers and binders the pictures show. make() feeds fixed name lists through
 * samples(), which turns each name into a file with a path, a kind and a date, and sampleBinders()
 * does the same for binders, calling samples() for their contents. Dates come from list positions
 * and not from a clock, so each run yields the same data.
 */
#include "dev/ShotFixtures.h"

#include "files/FileKind.h"
#include "locker/LockerPlaces.h"

#include <QDateTime>
#include <QFileInfo>


namespace {

QDateTime secondsInto1970(qsizetype seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

QList<ShelfFile> ShotFixtures::samples(const QStringList& names, const QString& folder)
{
    QList<ShelfFile> files;
    for (qsizetype p = 0; p < names.size(); ++p) {
        const QString path = folder + u'/' + names.at(p);
        // Judged from the name alone, without looking at the disk: "Insurance" has no suffix and
        // becomes a folder, "Lease.pages" a file.
        const bool isFolder = QFileInfo(names.at(p)).suffix().isEmpty();
        files.append({path, names.at(p), fileKindOf(path, isFolder), secondsInto1970(p)});
    }
    return files;
}

QList<Binder> ShotFixtures::sampleBinders(const QList<SampleBinder>& entries)
{
    QList<Binder> binders;
    for (qsizetype p = 0; p < entries.size(); ++p) {
        const SampleBinder& entry = entries.at(p);
        const QString folder = previewFolder + u'/' + entry.name;
        // The papers' dates start again at 0 in each binder, so the first paper of every binder
        // that has any shares one date.
        binders.append({folder, entry.name, entry.color, secondsInto1970(p), samples(entry.papers, folder)});
    }
    return binders;
}

QStringList ShotFixtures::manyNames()
{
    QStringList names;
    // Remainders 1 to 4 come up seven times each and 0 six times, which makes 34. For example, 5
    // gives "Scan 5.pdf" and 34 gives "Folder 34".
    for (int i = 1; i <= 34; ++i) {
        switch (i % 5) {
        case 0: names.append(QStringLiteral("Scan %1.pdf").arg(i)); break;
        case 1: names.append(QStringLiteral("Letter %1.docx").arg(i)); break;
        case 2: names.append(QStringLiteral("Photo %1.jpg").arg(i)); break;
        case 3: names.append(QStringLiteral("Sheet %1.xlsx").arg(i)); break;
        default: names.append(QStringLiteral("Folder %1").arg(i)); break;
        }
    }
    return names;
}

ShotFixtures ShotFixtures::make(const Paths::Root& root)
{
    const QStringList four{QStringLiteral("Passport scan.pdf"), QStringLiteral("Rent agreement.pdf"),
                           QStringLiteral("Offer letter.docx"), QStringLiteral("IMG_2041.jpg")};
    // Starts with the same four names, so the first four of tenPapers have the same paths and
    // dates as fourPapers.
    const QStringList ten = four + QStringList{QStringLiteral("Degree.pdf"), QStringLiteral("Insurance"),
                                               QStringLiteral("Form 16.pdf"), QStringLiteral("Bank statement.xlsx"),
                                               QStringLiteral("PAN.jpg"), QStringLiteral("Lease.pages")};
    ShotFixtures fixtures;
    fixtures.fourPapers = samples(four, previewFolder);
    fixtures.tenPapers = samples(ten, previewFolder);
    fixtures.manyPapers = samples(manyNames(), previewFolder);
    fixtures.lockerPapers = samples({QStringLiteral("Passport.pdf"), QStringLiteral("Aadhaar.pdf"), QStringLiteral("PAN card.jpg")},
                                    LockerPlaces::mountPoint(root));
    // The order matters: a Shot picks its hovered binder and its drop target by position in this
    // list, so inserting an entry shifts the meaning of those indices. Bills has no papers and
    // gives the pictures an empty binder.
    fixtures.binders = sampleBinders({
        {QStringLiteral("IDs"), 4, {QStringLiteral("Passport scan.pdf"), QStringLiteral("Aadhaar.pdf")}},
        {QStringLiteral("Tax"), 0,
         {QStringLiteral("Form 16 2025.pdf"), QStringLiteral("ITR-V.pdf"), QStringLiteral("Rent receipts.pdf"),
          QStringLiteral("80C proofs.pdf")}},
        {QStringLiteral("Bills"), 1, {}},
        {QStringLiteral("Work"), 2, {QStringLiteral("Offer letter.docx")}},
        {QStringLiteral("Home"), 3,
         {QStringLiteral("Lease.pdf"), QStringLiteral("Insurance.pdf"), QStringLiteral("Warranty TV.pdf"),
          QStringLiteral("Electricity.pdf"), QStringLiteral("Society NOC.pdf"), QStringLiteral("Car RC.jpg"),
          QStringLiteral("PUC.pdf")}},
    });
    return fixtures;
}
