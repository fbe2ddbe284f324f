#pragma once
// The fuzz targets: each reader of outside input, driven with arbitrary bytes.
// A target takes the bytes as the reader would find them (a file's content, a
// downloaded body, an archive) and must end normally whatever they are: a
// crash, a sanitizer report, an escaping exception or a broken invariant is a
// fault (the target aborts). The same targets run in the normal test suite
// over their seed corpus and over every input a fuzzer once found (see
// fuzz/regressoes).

#include <QByteArray>
#include <QList>
#include <QString>

struct TAlvoFuzz {
    const char* Nome;
    // Builds what the reader needs (a database with the register the seeds
    // belong to, a mailbox); run once before the first input.
    void (*Preparar)();
    // One input; true when the reader accepted it. The database is left as
    // it was (the work is rolled back).
    bool (*Executar)(const QByteArray& entrada);
    // Valid inputs built from the test fixtures, for the seed corpus.
    QList<QByteArray> (*Sementes)();
};

// Every target, by name.
const QList<TAlvoFuzz>& AlvosFuzz();
const TAlvoFuzz* AlvoFuzz(const QString& nome);

// Releases what Preparar built (the database, the mailbox), so that another
// target can be prepared in the same process (the regression tests).
void EncerrarAmbienteFuzz();
