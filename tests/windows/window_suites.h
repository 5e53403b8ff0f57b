// SPDX-License-Identifier: GPL-3.0-or-later
// The window suites, run one after another by the windows suite's main;
// each returns the number of its failed tests.
#pragma once

int runMeterWindowControlsTests(int argc, char** argv);
int runMeterWindowPlanFileTests(int argc, char** argv);
int runMeterWindowTransferTests(int argc, char** argv);
int runMeterWindowSavingTests(int argc, char** argv);
int runFinderWindowTests(int argc, char** argv);
int runPlanEditorTests(int argc, char** argv);
int runSatellitePlanTests(int argc, char** argv);
