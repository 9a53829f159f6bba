// The file's name and the dossier's transmission counter, and the envelope of a dossier
// without data.
#include <gtest/gtest.h>

#include "export_prova.h"
#include "transmission/crea_file.h"
#include "transmission/nome_file.h"

namespace vordan::testing {
namespace {

using namespace transmission;

class NomeFile : public ExportProva {};

TEST_F(NomeFile, IlContatoreDellaPraticaCresceConDueLayoutENonTornaIndietro) {
  auto& conn = connessione();
  EXPECT_EQ(CreaFileTrasmissione(conn, chiave(), {}, uscita.path()),
            "Vordan_123_5_2008_12-2008_1.A1234");
  EXPECT_EQ(CreaFileTrasmissione(conn, chiave(), {}, uscita.path()),
            "Vordan_123_5_2008_12-2008_2.A1234");
  // The pro-forma file takes the next number of the same sequence.
  EXPECT_EQ(CreaFileProForma(conn, chiave(), {}, uscita.path()),
            "UT_Vordan_123_5_2008_12-2008_3.A1234");
  EXPECT_EQ(numTrasm(), 3);
  EXPECT_TRUE(rt.messages.empty());

  // Another directive, year or operator of the same dossier number counts on its own.
  for (ChiavePratica altra : {ChiavePratica{"A", 1234, 6, "2008", "12/2008"},
                              ChiavePratica{"A", 1234, 5, "2009", "12/2008"},
                              ChiavePratica{"B", 1234, 5, "2008", "12/2008"}})
    EXPECT_EQ(AvanzaNumeroTrasmissione(conn, altra), 1);
  // A counter row without a number starts again from 1; a backslash goes like a "/".
  esegui("UPDATE Trasmessi SET NumTrasm = NULL WHERE CodDiret = 6");
  EXPECT_EQ(AvanzaNumeroTrasmissione(conn, {"A", 1234, 6, "2008", "12/2008"}), 1);
  EXPECT_EQ(NomeFileTrasmissione(conn, {"A", 1234, 5, "2008", "3\\2008"}).nome,
            "Vordan_123_5_2008_3-2008_1.A1234");
}

TEST_F(NomeFile, UnaPraticaSenzaDatiDaTreRighe) {
  const std::string nome = CreaFileTrasmissione(
      connessione(), chiave(), {"mail@esempio.it", "S", false}, uscita.path());
  ASSERT_FALSE(nome.empty());
  EXPECT_EQ(readBytes(uscita / nome),
            "#Z#,#BRENVO_ALLEGATO_GIUSTIFICATIVI_DI_SPESA_2001#,#A#,#1234#,#5#,#2008#,#12/2008#,#123#\r\n"
            "#A#,#A#,#1234#,#Centro \"Studi\" 100%#,#mail@esempio.it#,#S#,#123#\r\n"
            "#Z#,#EOF#\r\n");
  EXPECT_EQ(tabelleLavoro(), 0);
}

TEST_F(NomeFile, SenzaNumeroDiInstallazioneNienteNomeNeNumero) {
  esegui("DELETE FROM Installazione");
  EXPECT_EQ(CreaFileTrasmissione(connessione(), chiave(), {}, uscita.path()), "");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("3021 - ", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(numTrasm(), 0);
  EXPECT_TRUE(fileInUscita().empty());
  EXPECT_EQ(tabelleLavoro(), 0);
}

TEST_F(NomeFile, UnFileGiaPresenteSiSostituisceSoloSeLUtenteLoVuole) {
  writeBytes(uscita / "Vordan_123_5_2008_12-2008_1.A1234", "vecchio");
  rt.queueAnswer(forms::Answer::No);
  EXPECT_EQ(CreaFileTrasmissione(connessione(), chiave(), {}, uscita.path()), "");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Sovrascrittura");
  EXPECT_EQ(readBytes(uscita / "Vordan_123_5_2008_12-2008_1.A1234"), "vecchio");
  EXPECT_EQ(numTrasm(), 1);  // the number is taken all the same
  EXPECT_EQ(tabelleLavoro(), 0);
}

}  // namespace
}  // namespace vordan::testing
