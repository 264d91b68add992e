#pragma once

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVariant>

// The one home of pt-BR formatting: dates "dd/mm/yyyy", decimal comma, thousands full stop, and
// the picture masks of the reports ("###,###,###,##0", "###,###,###,##0.00", "...;---;---").
namespace Formatacao
{

// Regional settings of the whole process: Portuguese (Brazil), application name "ORBEL".
void aplicaLocalidade();

QString data(const QDate &d);          // dd/MM/yyyy
QString hora(const QTime &t);          // hh:mm:ss
QString dataHora(const QDateTime &dt); // dd/MM/yyyy hh:mm:ss
QString agora();                       // the current moment as dataHora writes it (log lines)
// Parses dd/mm/yyyy (a two-digit year is of the current century); raises OrbelError "'x' não é uma data
// válida" otherwise.
QDate leData(const QString &texto);

// An elapsed time in milliseconds as hh:mm:ss, shown as a time of day: hours beyond a day wrap.
QString duracao(qint64 ms);

// A size as a clerk compares it: bytes below 1 KB, then KB, MB or GB with one decimal below 10
// ("512 bytes", "3,4 KB", "12 MB", "1,5 GB").
QString tamanho(qint64 bytes);
// Two sizes set side by side ("needs X, has Y"): as tamanho, but never the same text for different
// sizes (more decimals, or bytes, until they differ).
QPair<QString, QString> tamanhos(qint64 a, qint64 b);

// Forms the server takes dates and times in, as text.
QString dataServidor(const QDate &d); // dd.MM.yyyy
QString horaServidor(const QTime &t); // hh:mm:ss

// Delphi-style picture: '#' and '0' digits, ',' groups thousands (shown "."), '.' is the decimal
// point (shown ","); up to three sections "positive;negative;zero", a section without digits is
// printed as it stands; an empty section falls back on the first. Quoted and other characters are
// copied. Halves round away from zero on the value's 15 significant digits.
QString mascara(double valor, const QString &formato);

// A number in general form: at most 15 significant digits, decimal comma, no thousands separator,
// no trailing zeros (1234,5; 0; -87,25); scientific notation (1,5E20) only beyond 15 integer digits
// or below 0,00001.
QString numeroGeral(double valor);
// The shortest text of a value to 15 significant digits with a decimal comma, in the engine's own
// notation: "1234,5", "1,5e+20", "1e-06". Unlike numeroGeral it keeps the lower-case exponent with
// its sign and zeros; it is the form values are carried in and shown in when no mask is set.
QString numeroDecimal(double valor);
// A CNPJ as pages print it, 99.999.999/9999-99: each separator goes in at its place of the growing
// text, or at its end when the text is shorter; a blank CNPJ stays as it is.
QString cnpj(const QString &digitos);

// The plain text of a value as a field shows it without a mask, and as CSV files hold it: dates
// dd/mm/yyyy, times hh:mm:ss, numbers in general form, text unchanged, null empty.
QString textoSimples(const QVariant &valor);
// A text read from a file made fit to show or to log: every control character written as <00> to
// <1F> (a NUL cuts a message short where it is shown). With `quebras` CR and LF stay, as a
// message's line breaks; without, they become blanks, so a log entry is one line.
QString semControles(const QString &texto, bool quebras);

} // namespace Formatacao
