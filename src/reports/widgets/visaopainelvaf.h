#pragma once

#include "reports/painelvaf.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QTableWidget;

// What the panel shows, apart from its buttons: title, the composition chart with its figures and
// the index, the counts and the two lists. The window shows it; the PNG is a picture of it.
class VisaoPainelVaf : public QWidget
{
    Q_OBJECT
  public:
    // The counts in the order they are shown.
    enum Contagem { Ativos, Aceitas, Recusadas, Omissos, Atrasadas, QuantasContagens };

    // `paraImagem`: every row of the lists visible, no scroll bars (a picture cannot scroll).
    VisaoPainelVaf(const PainelVaf &painel, bool paraImagem, QWidget *parent = nullptr);

    QChartView *grafico = nullptr;
    QLabel *lblTitulo = nullptr;
    QLabel *lblIndice = nullptr;
    QTableWidget *grdComposicao = nullptr;
    QTableWidget *grdMaioresVaf = nullptr;
    QTableWidget *grdMaioresQuedas = nullptr;
    QList<QPushButton *> btnContagens;

    static QString titulo(const PainelVaf &painel);
    static QString nomeIndice(QChar indice); // "Índice provisório" / "Índice definitivo"

  signals:
    void declaracaoEscolhida(const QString &ie);
    void contagemEscolhida(int contagem);

  private:
    QWidget *montaComposicao(const PainelVaf &painel);
    QWidget *montaContagens(const PainelVaf &painel);
    QTableWidget *montaLista(const char *nome, const QList<LinhaPainel> &linhas, bool comQueda,
                             bool paraImagem);
};

// The composition as a bar chart: one bar per part, the net value last.
QChart *NovoGraficoComposicao(const ComposicaoVaf &composicao);

// A picture of the panel, the same on any screen and without one (needs a QApplication, which may
// run on the offscreen platform).
QImage DesenhaPainelVaf(const PainelVaf &painel);

// Writes the picture as a PNG file, whole or not at all; raises OrbelError saying what to do.
void GravaPngPainel(const PainelVaf &painel, const QString &arquivo);
