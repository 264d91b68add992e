/*
 * Tests Formatacao: picture formatting with mascara, CNPJ layout, reading and writing dates, raw
 * and general number text, and byte sizes. Pictures write ',' for grouping and '.' for the decimal
 * point, while the output uses '.' and ',' in their places. Halves round away from zero on the
 * printed value, so 2.675 with two decimals gives 2,68. A picture may hold up to three sections
 * split by ';', for positive, negative and zero values. Bad dates raise OrbelError with a readable
 * message.
 */
#include "shell/formatacao.h"
#include "shell/orbelerror.h"

#include <gtest/gtest.h>

using Formatacao::mascara;

TEST(Formatting, WholeNumberPicture)
{
    // '#' is an optional digit and '0' a forced one, so zero still prints one digit.
    const QString inteiro = "###,###,###,##0";
    EXPECT_EQ(mascara(0, inteiro), QString("0"));
    EXPECT_EQ(mascara(7, inteiro), QString("7"));
    EXPECT_EQ(mascara(1234567.4, inteiro), QString("1.234.567"));
    EXPECT_EQ(mascara(1234567.5, inteiro), QString("1.234.568"));
    EXPECT_EQ(mascara(0.5, inteiro), QString("1"));
    EXPECT_EQ(mascara(-2.5, inteiro), QString("-3")); // away from zero, not to even
    EXPECT_EQ(mascara(-1234.5, inteiro), QString("-1.235"));
    // -0.4 rounds to zero and prints without a sign.
    EXPECT_EQ(mascara(-0.4, inteiro), QString("0"));
    EXPECT_EQ(mascara(999.5, inteiro), QString("1.000"));
    EXPECT_EQ(mascara(999999.5, inteiro), QString("1.000.000"));
    // Digits beyond the picture's placeholders still print, grouped the same way.
    EXPECT_EQ(mascara(1234567890123.0, inteiro), QString("1.234.567.890.123"));
    EXPECT_EQ(mascara(-1234567890123.0, inteiro), QString("-1.234.567.890.123"));
}

TEST(Formatting, DecimalPicture)
{
    const QString decimal = "###,###,###,##0.00";
    EXPECT_EQ(mascara(0, decimal), QString("0,00"));
    EXPECT_EQ(mascara(2.675, decimal), QString("2,68")); // stored as 2.67499999...
    EXPECT_EQ(mascara(1.005, decimal), QString("1,01"));
    EXPECT_EQ(mascara(0.125, decimal), QString("0,13"));
    EXPECT_EQ(mascara(0.5, decimal), QString("0,50"));
    // The sign appears only when the rounded value is not zero: -0.004 prints 0,00, -0.005 prints
    // -0,01.
    EXPECT_EQ(mascara(-0.004, decimal), QString("0,00"));
    EXPECT_EQ(mascara(-0.005, decimal), QString("-0,01"));
    EXPECT_EQ(mascara(0.000001, decimal), QString("0,00"));
    EXPECT_EQ(mascara(1000000, decimal), QString("1.000.000,00"));
    EXPECT_EQ(mascara(1234567890123.45, decimal), QString("1.234.567.890.123,45"));
    // Rounding carries into the integer part and adds a group: 9999.995 gives 10.000,00.
    EXPECT_EQ(mascara(9999.995, decimal), QString("10.000,00"));

    // "0.0#" forces one decimal and allows a second only when it is not zero.
    EXPECT_EQ(mascara(1.5, "0.0#"), QString("1,5"));
    EXPECT_EQ(mascara(1.256, "0.0#"), QString("1,26"));
    // With no forced integer digit, 0.5 prints as ",5".
    EXPECT_EQ(mascara(0.5, "#.##"), QString(",5"));
    // Quoted text is copied as it stands.
    EXPECT_EQ(mascara(12.5, "'R$ '#,##0.00"), QString("R$ 12,50"));
    // A percent sign here is literal text and does not scale the value: 12 stays 12.
    EXPECT_EQ(mascara(12, "0 %"), QString("12 %"));
}

TEST(Formatting, SectionsForNegativeAndZero)
{
    const QString tres = "###,###,###,###,##0;---;---";
    EXPECT_EQ(mascara(1500, tres), QString("1.500"));
    EXPECT_EQ(mascara(0.3, tres), QString("0")); // not zero: the positive section
    EXPECT_EQ(mascara(-1500, tres), QString("---"));
    // Exactly zero takes the third section.
    EXPECT_EQ(mascara(0, tres), QString("---"));

    // The negative section supplies its own marks, and the value prints without a minus.
    EXPECT_EQ(mascara(-5, "0.00;(0.00)"), QString("(5,00)"));
    EXPECT_EQ(mascara(0, "0.00;(0.00)"), QString("0,00"));
    EXPECT_EQ(mascara(-5, "0;;zero"), QString("-5")); // empty negative section: the first one
    // A ';' inside quotes is text, not a section break.
    EXPECT_EQ(mascara(0, "0;-0;'nada;'"), QString("nada;"));
}

TEST(Formatting, ReportPictures)
{
    const QString reais = "R$ ###,###,###,###,##0.00";
    EXPECT_EQ(mascara(1234567.891, reais), QString("R$ 1.234.567,89"));
    EXPECT_EQ(mascara(0, reais), QString("R$ 0,00"));
    // For negative values the minus goes before the literal prefix.
    EXPECT_EQ(mascara(-1500.5, reais), QString("-R$ 1.500,50"));

    const QString indice = "0.000000;-;-"; // only a positive index shows digits
    // Six decimals: 0.1234565 rounds up to 0,123457.
    EXPECT_EQ(mascara(0.1234565, indice), QString("0,123457"));
    EXPECT_EQ(mascara(12, indice), QString("12,000000"));
    EXPECT_EQ(mascara(0, indice), QString("-"));
    EXPECT_EQ(mascara(-0.5, indice), QString("-"));

    const QString doisDigitos = "0,0"; // at least two digits, thousands grouped, rounded
    EXPECT_EQ(mascara(0, doisDigitos), QString("00"));
    EXPECT_EQ(mascara(5, doisDigitos), QString("05"));
    EXPECT_EQ(mascara(4.5, doisDigitos), QString("05"));
    EXPECT_EQ(mascara(1234567, doisDigitos), QString("1.234.567"));
    // The minus goes before the padded digits.
    EXPECT_EQ(mascara(-7, doisDigitos), QString("-07"));
}

TEST(Formatting, CnpjSeparatorsAtTheirPlacesOrAtTheEnd)
{
    // Fourteen digits fill 12.345.678/0001-90; shorter input fills positions in order and the
    // remaining separators are put at the end, so "1" gives "1../-".
    EXPECT_EQ(Formatacao::cnpj("12345678000190"), QString("12.345.678/0001-90"));
    EXPECT_EQ(Formatacao::cnpj("1234567890123"), QString("12.345.678/9012-3"));
    EXPECT_EQ(Formatacao::cnpj("12345678"), QString("12.345.678/-"));
    EXPECT_EQ(Formatacao::cnpj("1"), QString("1../-"));
    // Empty and blank input come back unchanged.
    EXPECT_EQ(Formatacao::cnpj(""), QString(""));
    EXPECT_EQ(Formatacao::cnpj("   "), QString("   "));
}

TEST(Formatting, DatesInBothForms)
{
    EXPECT_EQ(Formatacao::data(QDate(2024, 3, 5)), QString("05/03/2024"));
    // An invalid date prints as an empty string.
    EXPECT_EQ(Formatacao::data(QDate()), QString());
    EXPECT_EQ(Formatacao::leData("05/03/2024"), QDate(2024, 3, 5));
    // Single-digit day and month are accepted.
    EXPECT_EQ(Formatacao::leData("5/3/2024"), QDate(2024, 3, 5));
    EXPECT_EQ(Formatacao::leData(Formatacao::data(QDate(1999, 12, 31))), QDate(1999, 12, 31));
    // A two-digit year is accepted; only its last two digits are checked.
    EXPECT_EQ(Formatacao::leData("29/02/24").year() % 100, 24);
    // The server forms use dots for dates and padded hours.
    EXPECT_EQ(Formatacao::dataServidor(QDate(2024, 3, 5)), QString("05.03.2024"));
    EXPECT_EQ(Formatacao::horaServidor(QTime(7, 8, 9)), QString("07:08:09"));
    EXPECT_EQ(Formatacao::dataHora(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))),
              QString("02/01/2024 03:04:05"));

    // Rejected: impossible day, 29 February of a non-leap year, ISO order, missing year, empty,
    // letters and month 13.
    for (const char *errada :
         {"31/02/2024", "29/02/2023", "2024-03-05", "05/03", "", "aa/bb/cccc", "05/13/2024"})
        EXPECT_THROW(Formatacao::leData(errada), OrbelError) << errada;
    try {
        Formatacao::leData("xx");
        ADD_FAILURE();
    } catch (const OrbelError &e) {
        // The message quotes the text that failed.
        EXPECT_EQ(e.message(), QString("'xx' não é uma data válida"));
    }
}

TEST(Formatting, GeneralAndRawNumbersDifferOnExponentsOnly)
{
    using Formatacao::numeroDecimal;
    using Formatacao::numeroGeral;
    // the raw form is what the return import carries between records: it must not change
    EXPECT_EQ(numeroDecimal(1234.5), QString("1234,5"));
    EXPECT_EQ(numeroDecimal(-87.25), QString("-87,25"));
    // Up to fifteen significant digits are kept, so 0.1 + 0.2 prints 0,3.
    EXPECT_EQ(numeroDecimal(0.1 + 0.2), QString("0,3"));
    EXPECT_EQ(numeroDecimal(999999999999999.0), QString("999999999999999"));
    EXPECT_EQ(numeroDecimal(1.5e20), QString("1,5e+20"));
    // Past fifteen digits the raw form rounds and uses an exponent: 1,23456789012346e+17.
    EXPECT_EQ(numeroDecimal(123456789012345678.0), QString("1,23456789012346e+17"));
    EXPECT_EQ(numeroDecimal(0.000001), QString("1e-06"));
    // Negative zero prints as plain "0" in both forms.
    EXPECT_EQ(numeroDecimal(-0.0), QString("0"));
    // The general form writes the exponent as "E20" and "E-6", with no plus sign and no padding.
    EXPECT_EQ(numeroGeral(1.5e20), QString("1,5E20"));
    EXPECT_EQ(numeroGeral(0.000001), QString("1E-6"));
    EXPECT_EQ(numeroGeral(-0.0), QString("0"));
    EXPECT_EQ(numeroGeral(1234.5), numeroDecimal(1234.5));
}

TEST(Formatting, SizesThatTellTheDifference)
{
    using Formatacao::tamanho;
    // Below 1024 the size is in bytes; 3500 / 1024 = 3.418, shown as 3,4 KB.
    EXPECT_EQ(tamanho(0), QString("0 bytes"));
    EXPECT_EQ(tamanho(1023), QString("1023 bytes"));
    EXPECT_EQ(tamanho(3500), QString("3,4 KB"));
    EXPECT_EQ(tamanho(12 * 1024 * 1024 + 1), QString("12 MB"));
    EXPECT_EQ(tamanho(qint64(1536) * 1024 * 1024), QString("1,5 GB"));
    // side by side, two different sizes never read the same
    const auto [a, b] = Formatacao::tamanhos(3 * 1024 * 1024 + 205 * 1024, 3 * 1024 * 1024 + 250 * 1024);
    EXPECT_EQ(a, QString("3,20 MB"));
    EXPECT_EQ(b, QString("3,24 MB"));
    // 5000 bytes is 4.88 KB, so 4,9 KB; zero stays in bytes.
    EXPECT_EQ(Formatacao::tamanhos(5000, 0), (QPair<QString, QString>{"4,9 KB", "0 bytes"}));
    // When no decimal can separate two sizes, both are given as exact grouped byte counts.
    EXPECT_EQ(Formatacao::tamanhos(1024 * 1024 * 1024 + 1, 1024 * 1024 * 1024),
              (QPair<QString, QString>{"1.073.741.825 bytes", "1.073.741.824 bytes"}));
}
