#pragma once

#include "reports/definicaorelatorio.h"
#include "reports/engine/paginasrelatorio.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class ClientDataSet;

// Money values print with kInteiro. Detail lines: zero and negative amounts print "---".
inline const QString kMascaraDetalhes = QStringLiteral("###,###,###,###,##0;---;---");
// Section and grand totals of the detail printouts: at least two digits ("00", "05").
inline const QString kMascaraTotais = QStringLiteral("0,0");
// A floating-point value printed as a plain decimal ("12,5"), without the money mask.
inline const QString kSemMascara = QStringLiteral("<texto>");

// Where a form reads its values: named sets (the declaration and its details), each at its current
// row, except inside a section, where the section's set is read row by row; and the totals the
// sections kept so far.
class DadosFormulario
{
  public:
    void adiciona(ClientDataSet &cds); // under its own name
    void adiciona(const QString &origem, ClientDataSet &cds);
    ClientDataSet &conjunto(const QString &origem) const; // raises OrbelError for an unknown name

    // The value of a field: null when the set has no row; a field the set does not have is an
    // error of the layout, raised as OrbelError.
    QVariant valor(const QString &origem, const QString &campo) const;
    QString texto(const QString &origem, const QString &campo) const; // plain text, empty for null
    int linhas(const QString &origem) const;

    double total(const QString &nome) const { return m_totais.value(nome); }
    void soma(const QString &nome, double valor) { m_totais[nome] += valor; }
    void zeraTotais() { m_totais.clear(); }

    // Inside a section: `origem` reads its row `linha` (-1: its current row again).
    void posiciona(const QString &origem, int linha);

  private:
    QHash<QString, ClientDataSet *> m_conjuntos;
    QHash<QString, int> m_linha;
    QHash<QString, double> m_totais;
};

using CondicaoFormulario = std::function<bool(const DadosFormulario &)>;

// A field of a named source, e.g. {"cdsDec_VafExclusoes", "PARCELA_ST_ENTRADA"}. Floating-point
// values print with the mask (the form's money mask when none is given); other values as their
// plain text (dates dd/mm/yyyy); null prints nothing.
// A value may instead be a total the sections kept (`doTotal`), printed with its mask.
struct ValorFormulario {
    static ValorFormulario doTotal(const QString &nome, const QString &mascara = kMascaraTotais)
    {
        return {{}, nome, mascara, true};
    }

    QString origem, campo; // a total: its name in `campo`
    QString mascara;
    bool total = false;
    bool vazio() const { return campo.isEmpty(); }
};

// Conditions of the printouts, by the text of a field.
CondicaoFormulario CampoIgual(const QString &origem, const QString &campo, const QString &texto);

// One piece of a line: a fixed text, a field or a total of the sections, or a text computed from
// the data. Pieces follow each other from the left, each as wide as what it prints.
struct PecaFormulario {
    enum class Tipo { Texto, Valor, Calculo };
    static PecaFormulario rotulo(const QString &texto); // bold
    static PecaFormulario fixo(const QString &texto);   // plain, as a value prints
    static PecaFormulario valor(const QString &origem, const QString &campo, const QString &mascara = {});
    static PecaFormulario calculo(std::function<QString(const DadosFormulario &)> calculo);
    PecaFormulario colado() const;           // right after the previous piece, no gap
    PecaFormulario emColuna(double x) const; // starts at x mm (at least)

    Tipo tipo = Tipo::Texto;
    QString texto;
    ValorFormulario campo; // a field or a total
    std::function<QString(const DadosFormulario &)> calcula;
    bool junto = false, emNegrito = false;
    double x = -1;
};
using LinhaFormulario = QVector<PecaFormulario>;

// The columns of tables and sections are those of the lists (ColunaRelatorio): title, field or
// fields (printed one after the other), width, mask and alignment. A table's column takes its values
// from the rows of the table; a section's column names fields of the section's set.

// A row of a table: the label and a value per column (an empty value leaves the cell empty); the
// values, never the label, are left blank when `brancoQuando` holds. A row without label and values
// is a rule across the table.
struct LinhaTabela {
    LinhaTabela() = default;
    LinhaTabela(QString rotulo, QVector<ValorFormulario> valores, CondicaoFormulario brancoQuando = {})
        : rotulo(std::move(rotulo)), valores(std::move(valores)), brancoQuando(std::move(brancoQuando))
    {
    }
    static LinhaTabela regua() { return {}; }

    QString rotulo;
    QVector<ValorFormulario> valores;
    CondicaoFormulario brancoQuando;
};

// A label and its value, for the blocks of pairs in side-by-side columns.
struct ParFormulario {
    QString rotulo;
    ValorFormulario valor;
};

// A section's total: the engine's sum (TotalRelatorio: its name, the field summed, the rows its
// filter takes) over the lines the section printed, kept under its name for lines printed later
// and added into further totals (a grand total); with a label, a closing line under the section.
struct TotalSecao {
    TotalRelatorio soma;
    QString rotulo;
    QString mascara = kMascaraTotais;
    QStringList acumulaEm;
};

// The page elements every declaration printout shares.
struct CabecalhoFormulario {
    DefinicaoRelatorio::Secretaria secretaria = DefinicaoRelatorio::Secretaria::DaFazenda;
    QString documento = QStringLiteral("Declaração Anual do Movimento Econômico Fiscal - Ano Base");
    QString impresso = QStringLiteral("Impresso em: ");
    QString terceiraLinha; // under the document line, when given
    // The year after the document line: a field (DEC_EXERCICIO of the declaration) or a fixed text.
    ValorFormulario ano{QStringLiteral("cdsDeclaracoes"), QStringLiteral("DEC_EXERCICIO"), {}};
    QString anoFixo;
};

// A printout declared as blocks that flow down the page in the order they are added; the engine
// places them, breaks pages and repeats the page header. Values are named by source and field;
// nothing is placed by hand. Each block may carry a condition (`se`) and prints only when it holds.
class Formulario
{
  public:
    explicit Formulario(QString tituloRelatorio, CabecalhoFormulario cabecalho = {});
    ~Formulario();
    Formulario(const Formulario &) = delete; // blocks are declared into it by address
    Formulario &operator=(const Formulario &) = delete;

    struct Bloco;
    // The condition of the block added last: it prints only when the condition holds.
    Formulario &se(CondicaoFormulario condicao);

    // The title band, once at the start of the document.
    Formulario &titulo(const QString &texto);
    // Lines of the title band (the history's identification).
    Formulario &linhaTitulo(const LinhaFormulario &linha);
    Formulario &reguaTitulo();
    // A heading of a part of the form, bold; with `direita`, a second heading over the right half.
    Formulario &cabecalho(const QString &texto, const QString &direita = {});
    // A line of pieces: "Contribuinte:" DEC_IE " - " DEC_NOME.
    Formulario &linha(const LinhaFormulario &pecas);
    // Columns of label/value pairs side by side, the value at the right of its column; by default
    // the columns share the page. A pair without label leaves its line of the column empty.
    Formulario &pares(const QVector<QVector<ParFormulario>> &colunas, double larguraColuna = 0);
    // A table: a label column and value columns with their titles over them (`titulos` false: rows
    // that go on under the columns of the table above).
    Formulario &tabela(const QVector<ColunaRelatorio> &colunas, const QVector<LinhaTabela> &linhas,
                       double larguraRotulo = 80, bool titulos = true);
    // The rows of a detail set under a title and column titles, with a closing total; absent (title
    // included) when the set has no rows.
    Formulario &secao(const QString &origem, const QString &titulo, const QVector<ColunaRelatorio> &colunas,
                      const TotalSecao &total);
    // A closing line in the style of a section's: the label, then a total under the column of
    // `colunas` that holds `campo` (a grand total under the sections' values).
    Formulario &linhaTotal(const QString &rotulo, const ValorFormulario &total,
                           const QVector<ColunaRelatorio> &colunas, const QString &campo);
    // Blocks repeated for each row of a set (none when it is empty), declared by `corpo`.
    Formulario &repete(const QString &origem, const std::function<void(Formulario &)> &corpo);
    // Blocks that print or not together (give the group a condition with `se`).
    Formulario &grupo(const std::function<void(Formulario &)> &corpo);
    Formulario &regua();

    QString tituloRelatorio() const { return m_tituloRelatorio; }

    // Lays the form out over the data: the totals start from zero.
    PaginasRelatorio monta(DadosFormulario &dados, const QDateTime &impressoEm) const;

  private:
    Formulario &acrescenta(std::shared_ptr<Bloco> bloco);
    Formulario &aninha(std::shared_ptr<Bloco> bloco, const std::function<void(Formulario &)> &corpo);

    QString m_tituloRelatorio;
    CabecalhoFormulario m_cabecalho;
    std::vector<std::shared_ptr<Bloco>> m_titulo, m_blocos;
    std::vector<std::shared_ptr<Bloco>> *m_destino;
};
