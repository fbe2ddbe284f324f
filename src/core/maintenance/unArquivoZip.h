#pragma once
// The password-protected zip archives of the backup, through libzip. Entry
// names of an archive being read are never used as paths: each one must be one
// of the names the caller expects, and is written under the caller's own name
// for it inside the caller's folder.

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>

namespace Zip {

// How far an archive may expand when it is extracted. An entry may not
// exceed `PorEntrada`; the whole archive may not exceed its entry count
// times that, nor `Total`. Both are checked against the archive's directory
// before anything is written, and against the bytes actually written while
// extracting (a directory can lie).
struct TLimites {
    qint64 PorEntrada = 0;
    qint64 Total = 0;
};
// The ceilings of a backup: a table file of 1 GiB holds well over a million
// rows; 4 GiB for all of them.
inline constexpr qint64 MaximoEntradaBackup = qint64(1) << 30;
inline constexpr qint64 MaximoTotalBackup = qint64(4) << 30;
inline constexpr TLimites LimitesBackup{MaximoEntradaBackup, MaximoTotalBackup};

// Writes `arquivos` (full paths) into an archive at `destino`, each under
// its bare file name, deflated at level 9 and encrypted with the traditional
// zip password scheme. The archive is written beside `destino` under another
// name, owner-only, then opened again and every entry read with the password;
// only then is it renamed over `destino`. On any failure `destino` is as it
// was (an earlier archive there survives) and `erro` says why.
// With `gravadoEm`, nothing is ever replaced: the archive takes `destino`,
// or the first free of "name-2.zip", "name-3.zip"... beside it, and
// `gravadoEm` names what it took.
bool Compactar(const QString& destino, const QStringList& arquivos, const QString& senha, QString& erro,
               QString* gravadoEm = nullptr);

// The names of the archive's entries, checked: each must be one of
// `permitidos` (exact, bare names), appear once, and be a plain file (no
// folder, no symbolic link). False with the reason in `erro` otherwise, or
// when the archive cannot be opened (only a regular file is opened).
bool ListarEntradas(const QString& origem, const QStringList& permitidos, QStringList& entradas, QString& erro);

// Checks the archive as ListarEntradas does and against `limites`, then
// writes each entry into `pasta` under its (permitted) name. Nothing is
// written when a check fails; when reading or writing an entry fails (wrong
// password, damaged data, a limit passed, a full disk) the files written so
// far are removed. False with the reason in `erro`.
bool Extrair(const QString& origem, const QString& senha, const QStringList& permitidos, const QString& pasta,
             QString& erro, const TLimites& limites = LimitesBackup);

// An archive read in place, its entries as streams: nothing of it is written
// to disk. Abrir checks what Extrair checks before anything is read (the
// names, the limits, and that the entries' stated sizes, with a margin, fit
// the free space of the folders given); each entry then reads as a stream
// that fails (Falha) rather than yield more than its stated size, its limit
// or the archive's, and at its end has its checksum verified.
class TLeitura {
public:
    TLeitura();
    ~TLeitura();
    TLeitura(const TLeitura&) = delete;
    TLeitura& operator=(const TLeitura&) = delete;

    bool Abrir(const QString& origem, const QString& senha, const QStringList& permitidos, const TLimites& limites,
               const QStringList& pastasComEspaco, QString& erro);
    // The archive's entries (each one of the names permitted).
    const QStringList& Entradas() const;
    bool Contem(const QString& nome) const { return Entradas().contains(nome); }
    // One entry as a stream, or null (with the reason in `erro`).
    std::unique_ptr<QIODevice> Entrada(const QString& nome, QString& erro);
    // Why a stream of Entrada stopped short (damaged data, a wrong password,
    // a limit passed); empty when it was read whole or is no such stream.
    static QString Falha(const QIODevice& entrada);
    // Every entry read to its end, the data thrown away: the checks of the
    // whole archive before anything is changed.
    bool VerificarTudo(QString& erro);

private:
    struct TEstado;
    std::unique_ptr<TEstado> m_estado;
};

// The free space a folder must have for `bytes` more: a margin on top, so
// that a restore never fills the disk it runs on.
qint64 EspacoNecessario(qint64 bytes);

}  // namespace Zip
