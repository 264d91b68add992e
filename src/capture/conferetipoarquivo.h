#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

class TdmPrincipal;

// The longest legal record of each kind of file, in characters of the trimmed line: the
// municipality index (records 16 and 17) ends at 193, the active-taxpayer line at 716.
constexpr qsizetype kMaiorRegistroRetorno = 193;
constexpr qsizetype kMaiorRegistroAtivo = 716;
// An active-taxpayer line runs to position 716, but trimming may take the blanks of its last
// fields; the municipality code at 517-519 must be there.
constexpr qsizetype kMinimoLinhaAtivo = 519;
// The most a capture's reader holds of one line: a legal record with room for trailing blanks.
// Anything longer is refused without being read into memory.
constexpr qsizetype kMaiorLinhaLida = 4096;

// Looks at the first non-empty lines of an unpacked capture file before anything is deleted: the
// archive's name decides its kind, and a file of the other kind (or no kind) must be refused while
// the database is still untouched. Raises OrbelError naming the archive and what its lines look
// like; also when the file holds no record at all.
void ConfereTipoArquivo(TdmPrincipal &dm, const QString &arquivoTexto, const QString &nomeArquivo,
                        bool retorno);

class LeitorLinhas;

// The next line of a capture file read with kMaiorLinhaLida; a longer line refuses the file with
// its number ("O arquivo de retorno foi recusado na linha N: ...").
bool ProximaLinhaCaptura(LeitorLinhas &leitor, QString &linha, bool retorno);
// The refusal of a capture file at a line, for `motivo` (a clause in Portuguese).
QString RecusaNaLinha(bool retorno, qint64 linha, const QString &motivo);

// The municipality codes registered in MUNICIPIOS, trimmed.
QSet<QString> MunicipiosCadastrados(TdmPrincipal &dm);

// Whether a trimmed line could be an active-taxpayer line or a return record: its length or record
// type, and a municipality code among `municipios`.
bool PareceLinhaAtivo(QStringView linha, const QSet<QString> &municipios);
bool PareceLinhaRetorno(QStringView linha, const QSet<QString> &municipios);
