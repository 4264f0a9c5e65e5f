#pragma once
// tumbleon's sound effects and music on the PC speaker, through the run time's SOUND and PLAY
// (host/basic/music.h). Every effect goes through playSound, which does nothing while noise
// is off; noise starts off at every program start and is not stored in the preference file.
//
// Effects (their numbers are the game's; 4 is not used):
//    1 a score enters the hall of fame      6..14 rows removed at level 1..9 (level + 5)
//    2 a weight reaches the bottom           3 a water balloon bursts      5 a bomb explodes
// Music strings play in the background, so playSound returns at once; each string sets its
// note length first and leaves the octave and articulation as it found them, so the effects
// do not change one another.
namespace tumbleon {

// Sets the speaker's background mode ("MB") once at start-up, whether noise is on or not.
void startBackgroundMusic();

// The noise flag (the N key).
bool noiseOn();
void setNoise(bool on);
void toggleNoise();

// Plays effect n when noise is on; numbers without an effect play nothing. Effect 5 draws
// 800 random numbers from the run time's generator, and only when noise is on.
void playSound(int n);

}  // namespace tumbleon
