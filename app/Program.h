#pragma once

// The program entry: unit start-up, the application title, the forms, the message loop.
int RunProgram(int argc, char** argv);
