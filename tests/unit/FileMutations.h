#pragma once

#include <QByteArray>

#include <random>

// `good` damaged in one to three places, each in one of the ways a saved file gets damaged: a
// byte flipped to anything, a line deleted, a number changed (one digit replaced, a sign or more
// digits put before it), the file cut short. The same generator state gives the same file.
QByteArray MutatedFile(const QByteArray& good, std::mt19937& random);
