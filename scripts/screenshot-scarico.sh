#!/usr/bin/env bash
# Photographs the dossier download into docs/, as a new user meets it: after the first
# installation (group A, code 1234), "Rilascio pratiche" opens the download menu; the
# operator's own dossiers are listed after the credentials, dossier 2001/0203 is downloaded
# with its client companies; the other lead operator's list and the course-data refresh are
# opened and left; the main window, the dossier choice showing the working dossier, and the
# register of expense documents. Then an invoice is recorded through the document editor
# (and opened again, with its supplier picker and the dossier's CUP codes),
# 600,00 of it goes to one activity on the form by activity and the remaining 620,00 to
# another on the form by document. A second invoice, marked as an indirect running cost,
# gives 1.200,00 to the head office's CIF shares of the year (the window, its document
# picker, the saved share, the summary and the return). Last, the import/export menu and
# the export of the working dossier into a folder typed in the folder browser.
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"

avvia_nuova_installazione_su_schermo "$BUILD_DIR" screenshot-scarico
installa_operatore_demo
attendi_menu_scarico
foto tipo-scarico-pratica.png

# The operator's own dossiers: the credentials first.
xdotool mousemove --window "$(xdotool getwindowfocus)" 28 48 click 1
attendi_finestra '^Pratovel 2001$'
scrivi demo; xdotool key Return
attendi_finestra '^Scarico pratiche$'
LISTA="$(xdotool getwindowfocus)"
xdotool mousemove --window "$LISTA" 90 66 click 1
sleep 0.5
foto frm-list-prat.png
xdotool mousemove --window "$LISTA" 327 346 click 1
attendi_finestra '^Rilascio pratiche$'
xdotool key Return

# Back in the menu (the focus may be nowhere once a list has closed).
torna_al_menu() {
  MENU="$(xdotool search --onlyvisible --name 'Selezionare il tipo di pratica' | head -1)"
  xdotool windowfocus "$MENU"
  attendi_finestra 'Selezionare il tipo di pratica'
}
torna_al_menu

# The dossiers of another lead operator: credentials, the list, "Esci".
xdotool mousemove --window "$MENU" 28 90 click 1
attendi_finestra '^Pratovel 2001$'
scrivi demo; xdotool key Return
attendi_finestra 'Capofila diverso'
foto frm-list-prat-non-intest.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 425 346 click 1
torna_al_menu

# The course-data refresh: its notice, its question (Yes), its window.
xdotool mousemove --window "$MENU" 28 174 click 1
attendi_finestra '^Pratovel 2001$'
xdotool key Return
attendi_finestra 'Conferma Aggiornamento'
xdotool key Return
sleep 3
foto frm-list-prat-aggiorna.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 408 253 click 1
torna_al_menu
xdotool mousemove --window "$MENU" 28 258 click 1

# The start-up goes on to the main frame: the downloaded dossier is the working one.
attendi_cornice
foto main-window-dopo-scarico.png
# "Impostazione Criteri": the dossier choice shows it.
xdotool mousemove --window "$CORNICE" 38 191 click 1
attendi_finestra '^Impostazione Criteri$'
foto selezion-dopo-scarico.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 122 388 click 1
# "Giustificativi di Spesa": the register of the working dossier's documents.
xdotool windowfocus "$CORNICE"
attendi_finestra '^Pratovel( - .*)?$' rispondi
xdotool mousemove --window "$CORNICE" 38 257 click 1
attendi_finestra '^Giustificativi di spesa$' rispondi
foto cerca-da-main.png
REGISTRO="$(xdotool getwindowfocus)"

# "Nuovo Giustificativo": the editor of a new invoice.
xdotool mousemove --window "$REGISTRO" 104 491 click 1
attendi_finestra '^NUOVO Giustificativo$'
foto fatture-nuovo.png
FATTURE="$(xdotool getwindowfocus)"
campo() { xdotool mousemove --window "$FATTURE" "$1" "$2" click 1; sleep 0.2; scrivi "$3"; }
campo 233 49 "F-2026/117"
campo 482 49 "15102026"
campo 357 77 "Aula e attrezzature del corso base"
campo 363 134 "Formavest S.r.l."
campo 363 162 "01234567890"
campo 365 230 "1000"
campo 365 258 "220"
campo 365 286 "0"
campo 348 342 "30102026"
xdotool mousemove --window "$FATTURE" 357 77 click 1
sleep 0.5
foto fatture-compilato.png
# "Conferma": the invoice is written and the register stands on it.
xdotool mousemove --window "$FATTURE" 81 590 click 1
attendi_finestra '^Giustificativi di spesa$'
sleep 0.5
foto cerca-da-main-con-fattura.png
# "Modifica Giustificativo": the stored invoice in the editor, its supplier picker and the
# dossier's CUP codes; then "Annulla".
xdotool mousemove --window "$REGISTRO" 297 513 click 1
attendi_finestra '^MODIFICA Giustificativo$'
foto fatture-modifica.png
FATTURE="$(xdotool getwindowfocus)"
xdotool mousemove --window "$FATTURE" 477 134 click 1
sleep 2
foto elenco-riferimenti.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 177 574 click 1
sleep 1; xdotool key Return; sleep 1
xdotool windowfocus "$FATTURE"
attendi_finestra '^MODIFICA Giustificativo$'
xdotool mousemove --window "$FATTURE" 470 493 click 1
attendi_finestra '^CUP - Codice Unico Progetto$'
foto codici-cup.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 1135 260 click 1
sleep 1; xdotool windowfocus "$FATTURE"
attendi_finestra '^MODIFICA Giustificativo$'
xdotool mousemove --window "$FATTURE" 183 493 click 1
sleep 1; xdotool key Return; sleep 1
xdotool windowfocus "$REGISTRO"
attendi_finestra '^Giustificativi di spesa$'
xdotool mousemove --window "$(xdotool getwindowfocus)" 875 513 click 1

# "Rilevazione Spese (Quote Parte)": the method choice, then the form by activity.
xdotool windowfocus "$CORNICE"
attendi_finestra '^Pratovel( - .*)?$' rispondi
xdotool mousemove --window "$CORNICE" 38 323 click 1
attendi_finestra 'metodo di imputazione'
foto sel-metodo-imp.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 176 113 click 1
attendi_finestra 'imputazione dei giustificativi sulle attivit'
foto rendicon.png
RENDICON="$(xdotool getwindowfocus)"
# "Nuovo": the document picker lists the operator's invoices.
xdotool mousemove --window "$RENDICON" 94 666 click 1
attendi_finestra '^Elenco Giustificativi$'
foto cerca-rendicon.png
# "Conferma": the invoice comes into the share frame; 600,00 of it goes to the activity.
xdotool mousemove --window "$(xdotool getwindowfocus)" 474 422 click 1
attendi_finestra 'imputazione dei giustificativi sulle attivit'
xdotool mousemove --window "$RENDICON" 853 543 click 1
scrivi "600"
xdotool mousemove --window "$RENDICON" 608 666 click 1
sleep 1
foto rendicon-quota-salvata.png
# "Esci", then the method by document.
xdotool mousemove --window "$RENDICON" 940 696 click 1
xdotool windowfocus "$CORNICE"
attendi_finestra '^Pratovel( - .*)?$' rispondi
xdotool mousemove --window "$CORNICE" 38 323 click 1
attendi_finestra 'metodo di imputazione'
xdotool mousemove --window "$(xdotool getwindowfocus)" 17 66 click 1
xdotool mousemove --window "$(xdotool getwindowfocus)" 176 113 click 1
attendi_finestra 'imputazione delle attivit'
foto rendicon-r.png
RENDICONR="$(xdotool getwindowfocus)"
# "Nuova Quota Parte": the activity picker.
xdotool mousemove --window "$RENDICONR" 89 666 click 1
attendi_finestra '^Elenco Attivit'
foto sel-corso-qp.png
# The second activity takes the remaining 620,00 of the invoice.
xdotool mousemove --window "$(xdotool getwindowfocus)" 400 155 click 1
xdotool mousemove --window "$(xdotool getwindowfocus)" 256 328 click 1
attendi_finestra 'imputazione delle attivit'
xdotool mousemove --window "$RENDICONR" 747 529 click 1
scrivi "620"
xdotool mousemove --window "$RENDICONR" 580 666 click 1
sleep 1
foto rendicon-r-quota-salvata.png
# "Esci" of the form by document.
xdotool mousemove --window "$RENDICONR" 828 696 click 1

# A second invoice, usable as an indirect running cost, recorded through the register.
xdotool windowfocus "$CORNICE"
attendi_finestra '^Pratovel( - .*)?$' rispondi
xdotool mousemove --window "$CORNICE" 38 257 click 1
attendi_finestra '^Giustificativi di spesa$' rispondi
REGISTRO="$(xdotool getwindowfocus)"
xdotool mousemove --window "$REGISTRO" 104 491 click 1
attendi_finestra '^NUOVO Giustificativo$'
FATTURE="$(xdotool getwindowfocus)"
campo() { xdotool mousemove --window "$FATTURE" "$1" "$2" click 1; sleep 0.2; scrivi "$3"; }
campo 233 49 "F-2026/204"
campo 482 49 "02112026"
campo 357 77 "Canone di locazione della sede"
campo 363 134 "Immobiliare Valmora S.p.A."
campo 363 162 "09876543210"
campo 365 230 "2500"
campo 365 258 "550"
campo 365 286 "0"
campo 348 342 "10112026"
xdotool mousemove --window "$FATTURE" 18 369 click 1
sleep 0.5
xdotool mousemove --window "$FATTURE" 81 590 click 1
attendi_finestra '^Giustificativi di spesa$' rispondi
sleep 1
xdotool mousemove --window "$REGISTRO" 875 491 click 1

# "Quote parte CIF di livello Sede Organismo": the head-office share window.
xdotool windowfocus "$CORNICE"
attendi_finestra '^Pratovel( - .*)?$' rispondi
xdotool mousemove --window "$CORNICE" 38 389 click 1
attendi_finestra 'Quote Parte CIF di livello Sede/Organismo' rispondi
foto rendicon-cif-sede.png
SEDE="$(xdotool getwindowfocus)"
# "Nuova Quota Parte": the document picker lists the operator's paid indirect-cost documents.
xdotool mousemove --window "$SEDE" 80 656 click 1
attendi_finestra '^Elenco Giustificativi$'
foto cerca-rendicon-cif.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 474 315 click 1
attendi_finestra 'Quote Parte CIF di livello Sede/Organismo'

# 1.200,00 of the rent goes to the head office's indirect costs of the year.
xdotool mousemove --window "$SEDE" 897 450 click 1
scrivi "1200"
xdotool mousemove --window "$SEDE" 540 656 click 1
sleep 1
foto rendicon-cif-sede-quota-salvata.png
# "Riepilogo/Stampa Quote Parte": the year's shares with this workstation's subtotals.
xdotool mousemove --window "$SEDE" 808 656 click 1
sleep 1
foto rendicon-cif-sede-riepilogo.png
# "Ritorna": back on the share chosen in the summary; then "Esci".
xdotool mousemove --window "$SEDE" 1035 615 click 1
sleep 1
foto rendicon-cif-sede-ritorno.png
xdotool mousemove --window "$SEDE" 1046 656 click 1

# "Importazione / Esportazione dati": the menu, then the export of the working dossier.
xdotool windowfocus "$CORNICE"
attendi_finestra '^Pratovel( - .*)?$' rispondi
xdotool mousemove --window "$CORNICE" 38 521 click 1
attendi_finestra 'Importa / Esporta' rispondi
foto importa-esporta.png
MENU_IE="$(xdotool getwindowfocus)"
xdotool mousemove --window "$MENU_IE" 40 85 click 1
attendi_finestra 'Esportazione Giustificativi e Quote Parte'
foto trasmis.png
TRASMIS="$(xdotool getwindowfocus)"
# "Avvia export": the destination folder typed into the folder browser.
mkdir -p "$DEMO/esportazioni"
xdotool mousemove --window "$TRASMIS" 28 129 click 1
attendi_finestra 'Selezionare la cartella'
xdotool key ctrl+a
scrivi "$DEMO/esportazioni"
xdotool key Return
attendi_finestra '^Esportazione$'
foto trasmis-esportato.png
xdotool key Return
# The transmission file is in the folder chosen.
ls "$DEMO/esportazioni"/Vordan_*_21_2001_2001-0203_1.A1234 >/dev/null
