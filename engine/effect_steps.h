#pragma once

// The effect steps. Each is called once per tick in PhaseIn, PhaseHold and
// PhaseOut, brings the WorkSurface to the next frame from the SourceSurface
// and the background colour only, moves Phase on when its transition is
// done, runs HoldStep in PhaseHold, and returns 0.

int ScrollStep();
int BlockStep();
int FadeInStep();
int MosaicStep();
int CheckerStep();
int CrossStep();
int StraightStep();
int WinkWipeStep();
int BlindStep();
int CrossFadeStep();
int StairsStep();
int ParallelStep();
int TwistStep();
