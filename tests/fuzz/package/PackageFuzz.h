#pragma once

// One input run through the package reader and the importer's checks, for
// the libFuzzer target and the plain mutation runner alike.

#include <QByteArray>
#include <QVector>

#include <cstddef>
#include <cstdint>

namespace PackageFuzz {

// The first byte of an input picks what the rest is fed to.
enum Mode : uint8_t
{
    Description = 0, // an archive comment
    Package = 1,     // a book package file, opened, unpacked and its database checked
    Database = 2,    // a book database file, checked
    Modes = 3
};

// Makes the signing key, the work folder and the store's factory; once.
void setUp();

// Runs one input. Aborts when an invariant breaks: a file written outside
// the folder a package unpacks into, more written than the limits allow,
// or a database the check let in that the book store then fails to read.
void runOne(const uint8_t* data, size_t size);

// Signs a package's description again, as the publisher would, so that
// mutations of the description reach the checks behind the signature.
// Returns the input unchanged when it holds no readable description.
QByteArray resign(const QByteArray& input);

// Inputs to start from: descriptions, packages and databases that pass.
QVector<QByteArray> seeds();

} // namespace PackageFuzz
