#pragma once

class ShotList;
struct ShotFixtures;

// The pictures of the application's own windows, each from models made for it alone: the papers
// browser on the "Tax" binder, the note editor, the settings window and the feedback form while
// writing, after a failed post and once sent. Nothing of the user's settings, papers, locker or
// login item is read or changed, and no feedback is posted.
namespace WindowShots {

// Writes them into the list's folder in that order.
void render(ShotList& list, const ShotFixtures& fixtures);

} // namespace WindowShots
