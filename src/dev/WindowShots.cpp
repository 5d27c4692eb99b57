#include "dev/WindowShots.h"

#include "BuildConfig.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserView.h"
#include "cabinet/model/CabinetModel.h"
#include "desktop/ApplicationIcon.h"
#include "dev/ShotFixtures.h"
#include "dev/ShotList.h"
#include "dev/WindowShot.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "platform/desktop/SystemInfo.h"
#include "platform/desktop/Workspace.h"
#include "platform/model/ManualModelClock.h"
#include "release/Feedback.h"
#include "release/FeedbackError.h"
#include "release/FeedbackFlow.h"
#include "release/LoginItem.h"
#include "settings/Prefs.h"
#include "windows/FeedbackView.h"
#include "windows/NoteEditorView.h"
#include "windows/SettingsView.h"

#include <QApplication>

namespace WindowShots {
namespace {

const QString sampleAddress = QStringLiteral("you@example.com");

// Opens and reveals nothing: the buttons of a picture are never pressed.
class NoWorkspace final : public Workspace {
public:
    void open(const QUrl&) override {}
    void reveal(const QString&) override {}
};

std::unique_ptr<Locker> emptyLockedLocker()
{
    return std::make_unique<Locker>(Locker::State::locked, QList<ShelfFile>{}, Paths::previewRoot());
}

// The "Tax" binder shown as a click on its tab shows it, its second paper selected.
void browser(ShotList& list, const ShotFixtures& fixtures)
{
    Prefs prefs;
    NoWorkspace workspace;
    CabinetModel cabinet(prefs, std::make_unique<ShelfStore>(fixtures.fourPapers, fixtures.binders), emptyLockedLocker(),
                         std::make_shared<ManualModelClock>());
    cabinet.setReduceMotion([] { return false; });
    cabinet.setWorkspace(&workspace);
    BrowserModel model(cabinet);
    // Every tile's picture is there before the first paint, the same on every machine.
    model.thumbnails().drawOnly();
    const Binder& tax = fixtures.binders.at(1);
    model.open(tax.path);
    model.setSelection(tax.files.at(1).path);
    for (const ShelfFile& file : model.files())
        model.thumbnails().load(file.path);
    list.write(WindowShot::capture(std::make_unique<BrowserView>(model), {520, 460}), QStringLiteral("40-browser"));
}

void noteEditor(ShotList& list)
{
    Prefs prefs;
    prefs.setNote(SampleNotes::noteA);
    list.write(WindowShot::capture(std::make_unique<NoteEditorView>(prefs, [] {}), {330, 360}),
               QStringLiteral("64-note-editor"));
}

void settings(ShotList& list)
{
    Prefs prefs;
    const std::unique_ptr<Locker> locker = emptyLockedLocker();
    // A folder that never holds an entry: the switch shows off, whatever the user's autostart holds.
    LoginItem loginItem(LoginItem::Setup{.folder = QStringLiteral("/var/empty"), .program = QByteArrayLiteral("tavelin")});
    NoWorkspace workspace;
    const Feedback::Site site = Feedback::Site::built();
    SettingsView::Fields fields;
    fields.setUpLocker = [] {};
    fields.lockNow = [] {};
    fields.useRecoveryKey = [] {};
    fields.showWelcome = [] {};
    fields.editNote = [] {};
    fields.sendFeedback = [] {};
    fields.keyStorage = [] { return LockerKey::Storage::none; };
    fields.updates = [] { return std::optional<SettingsView::UpdateControls>(); };
    fields.supportPage = Feedback::supportPage(site);
    fields.contactAddress = site.contactAddress;
    fields.papersFolder = Paths::tavelinFolder(std::nullopt);
    fields.lockerFile = LockerPlaces::bundle(std::nullopt);
    fields.workspace = &workspace;
    list.write(WindowShot::capture(std::make_unique<SettingsView>(prefs, *locker, loginItem, std::move(fields)), {460, 900}),
               QStringLiteral("65-settings"));
}

// The system line of the feedback shots names a sample system, not this machine's, so that every
// machine draws the same pictures.
QString sampleDetails()
{
    return Feedback::details(QString::fromUtf8(BuildConfig::version), QString::fromUtf8(BuildConfig::buildNumber),
                             SystemInfo{QStringLiteral("Debian GNU/Linux"), QStringLiteral("12"), QStringLiteral("x86_64")});
}

// A form over a flow that has no way to post: setting the stage only changes what it shows.
void feedback(ShotList& list, const QString& name, QSize points, const QString& message, const FeedbackFlow::Stage& stage)
{
    FeedbackFlow flow(sampleAddress, QStringLiteral("menu"), Feedback::Site::built(), FeedbackSender{}, sampleDetails());
    flow.setMessage(message);
    flow.setStage(stage);
    NoWorkspace workspace;
    list.write(WindowShot::capture(std::make_unique<FeedbackView>(flow, [] {}, workspace), points), name);
}

} // namespace

void render(ShotList& list, const ShotFixtures& fixtures)
{
    // The windows show the application's icon as the running application does; always the drawn
    // one, so that the pictures do not depend on the machine's icon theme.
    QApplication::setWindowIcon(ApplicationIcon::drawn());
    browser(list, fixtures);
    noteEditor(list);
    settings(list);
    feedback(list, QStringLiteral("67-feedback"), {470, 520}, QStringLiteral("Love it. Could binders have their own colours?"),
             {FeedbackFlow::Stage::writing, QString()});
    feedback(list, QStringLiteral("68-feedback-failed"), {470, 560}, QStringLiteral("Love it."),
             {FeedbackFlow::Stage::failed, FeedbackError::unreachable().sentence()});
    feedback(list, QStringLiteral("69-feedback-sent"), {470, 260}, QStringLiteral("Love it."), {FeedbackFlow::Stage::sent, QString()});
}

} // namespace WindowShots
