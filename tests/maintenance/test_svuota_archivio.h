#pragma once
// A small archive to empty, written into a current database:
//   dossier P1: activities 1 and 2; P2: activity 3; P3: activity 4
//   000001 total 100: 60 on P1                          remaining 40
//   000002 total 200: 50 on P1, 70 on P2                remaining 80
//   000003 total 100: 33.33 + 33.33 + 33.34 on P2, P3   remaining 0 (fully used)
//   000004 CIF, total 500: head-office 500 in 2005      remaining 0
//   000005 CIF, total 300: 100 on P1, head-office 50    remaining 150
//   000006 of operator B/7, total 80: B's 80 on P2      remaining 0
//   000007 CIF, total 120: head-office 120 in 2006      remaining 0
//   000000/2005 pool 550: 200 spread on P1              remaining 350
//   000000/2006 pool 120: 20 spread on P2               remaining 100
//   000000/0000 flat-rate document: 40 on P1            remaining 0
// Operator A/123 keeps the training year (F), B/7 the solar year (S).
#include "platform/db/connection.h"

namespace vordan::testing {

inline void riempiArchivioSvuotamento(db::Connection& c) {
  c.execute(
      "INSERT INTO Operatore (GrupOpe, Operatore, RegimeContabile) VALUES ('A', 123, 'F'), ('B', 7, 'S');"
      "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, CodDiret, AnnGest, NumDetermina,"
      " DataDetermina) VALUES"
      " (1, 'A', 123, 'P1', 7, '2005', 'D1', '01/02/2005'), (2, 'A', 123, 'P1', 7, '2005', 'D1', '01/02/2005'),"
      " (3, 'A', 123, 'P2', 8, '2006', 'D2', '03/04/2006'), (4, 'A', 123, 'P3', 7, '2006', 'D3', '05/06/2006');"
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
      " CostoIndirettoFunzionamento, ImportoTotaleEuro, ImportoParzialeEuro, ImportoParziale) VALUES"
      " ('A', 123, '000001', '9999', 1, 'N', 100, 40, 77451),"
      " ('A', 123, '000002', '9999', 1, 'N', 200, 80, 154902),"
      " ('A', 123, '000003', '9999', 1, 'N', 100, 0, 0),"
      " ('A', 123, '000004', '9999', 1, 'S', 500, 0, 0),"
      " ('A', 123, '000005', '9999', 1, 'S', 300, 150, 290440),"
      " ('B', 7, '000006', '9999', 1, 'N', 80, 0, 0),"
      " ('A', 123, '000007', '9999', 1, 'S', 120, 0, 0),"
      " ('A', 123, '000000', '2005', 1, 'S', 550, 350, 677694.5),"
      " ('A', 123, '000000', '2006', 1, 'S', 120, 100, 193627),"
      " ('A', 123, '000000', '0000', 1, 'S', 0, 0, 0);"
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, IdAttivita,"
      " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) VALUES"
      " ('A', 123, '000001', '9999', 1, 'a', 1, 60),"
      " ('A', 123, '000002', '9999', 1, 'a', 1, 50),"
      " ('A', 123, '000002', '9999', 3, 'a', 1, 70),"
      " ('A', 123, '000003', '9999', 3, 'a', 1, 33.33),"
      " ('A', 123, '000003', '9999', 4, 'a', 1, 33.33),"
      " ('A', 123, '000003', '9999', 4, 'a', 2, 33.34),"
      " ('A', 123, '000005', '9999', 2, 'a', 1, 100),"
      " ('B', 7, '000006', '9999', 3, 'a', 1, 80),"
      " ('A', 123, '000000', '2005', 2, 'c', 1, 200),"
      " ('A', 123, '000000', '2006', 3, 'c', 1, 20),"
      " ('A', 123, '000000', '0000', 1, 'c', 2, 40);"
      "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
      " QuotaParteEuro, AnnualitaCif) VALUES"
      " ('A', 123, '000004', 'c', 1, 500, '2005'),"
      " ('A', 123, '000005', 'c', 1, 50, '2005'),"
      " ('A', 123, '000007', 'c', 1, 120, '2006');"
      "INSERT INTO SommaVociCorsi (IdAttivita, CodVoceSpesa, NumPratica, SommaVoceCorso) VALUES (1, 'a', 'P1', 110);"
      "INSERT INTO SubTotaliQP (CodVoceSpesa, CodSottoVoceSpesa, IdPostazione, SubTotaleQPEuro) VALUES"
      " ('a', 1, 'PC1', 110);");
}

}  // namespace vordan::testing
