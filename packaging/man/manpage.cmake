# Writes the manual page of one program in one language, compressed as
# Debian wants it (gzip -9n), from the program's own source beside this file
# (its summary, description and dialogue) and the sections that every
# program shares, written here once per language. A source that is missing
# or a gzip that fails stops the build.
# Usage: cmake -DPROGRAM=carsheet -DLANGUAGE=en|fr -DVERSION=1.0.0
#              -DDATE="22 Dec 2026" -DOUTPUT=carsheet.1.gz -P manpage.cmake
include("${CMAKE_CURRENT_LIST_DIR}/${PROGRAM}.cmake")
set(programs carsheet carkinds carswitch carfleet)
list(REMOVE_ITEM programs ${PROGRAM})
list(TRANSFORM programs REPLACE "(.+)" "\\\\fB\\1\\\\fR(1)")
list(JOIN programs ", " others)

# The dialogue as typed at a terminal: each line as it is (\& keeps a line
# from being read as a request), what the user types in bold.
string(REPLACE "\\" "\\e" dialogue "${dialogue}")
string(REPLACE "-" "\\-" dialogue "${dialogue}")
string(REGEX REPLACE "{([^}]*)}" "\\\\fB\\1\\\\fR" dialogue "${dialogue}")
string(REPLACE "\n" "\n\\&" dialogue "\\&${dialogue}")

# A failure report as carsheet writes it after "abc" at "Age = ", the same
# in both languages: the programs write it so.
set(report [=[
.PP
.RS
.nf
An unhandled exception occurred at $0000000000402299:
EInOutError: Invalid input
  $0000000000402299  SAISIE,  line 18 of uvoiture.cpp
  $0000000000401EC9  main,  line 11 of carsheet.cpp
  $000000000042AF24
  $000000000042C620
  $0000000000401FA1
.fi
.RE
.PP]=])

# The date in the page's language: "22 Dec 2026", "22 décembre 2026".
if(LANGUAGE STREQUAL "fr")
  set(months janvier février mars avril mai juin juillet août septembre octobre novembre décembre)
  set(abbreviations Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT DATE MATCHES "^([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+)$")
    message(FATAL_ERROR "DATE \"${DATE}\" is not of the form \"22 Dec 2026\"")
  endif()
  list(FIND abbreviations "${CMAKE_MATCH_2}" month)
  list(GET months ${month} month)
  set(day "${CMAKE_MATCH_1}")
  if(day EQUAL 1)
    set(day "1er")
  endif()
  set(DATE "${day} ${month} ${CMAKE_MATCH_3}")
endif()

string(TOUPPER ${PROGRAM} title)
set(p "\\fB${PROGRAM}\\fR")
if(LANGUAGE STREQUAL "en")
  set(page [=[
.TH @title@ 1 "@DATE@" "vehicules @VERSION@" "User Commands"
.SH NAME
@PROGRAM@ \- @summary_en@
.SH SYNOPSIS
.B @PROGRAM@
.SH DESCRIPTION
@description_en@
.PP
@p@ takes no arguments: any that are given are ignored. It reads the
answers, one line each, on standard input and writes its questions and results
on standard output, in French; every line it writes ends with CR LF. It writes
no file and reads no option or environment variable. A brand holds at most 255
bytes. After its last line the program waits for one more line (Enter), then
ends.
.SH DIALOGUE
A run, with the answers (in bold) typed at a terminal:
.PP
.RS
.nf
@dialogue@
.fi
.RE
.PP
and one more Enter to end. When the answers come from a file or a pipe, they
are not shown, so each prompt is followed by the next output on the same line.
.PP
At the end of the input, a text answer is empty, a number is 0 and the final
wait ends at once. At a terminal, Ctrl-D at the start of a line ends the input
for the current question only: it gets that end-of-input answer, the next
question shows at once, and the next line typed answers it. Ctrl-D after some
text on the line hands that text over without ending the line; a second Ctrl-D
ends the line there. From a file or a pipe, the input ends with the file, and
every question after it gets the end-of-input answer at once.
.SH EXIT STATUS
0 after a normal run; 217 after a malformed number (such as \fBabc\fR at
\fBAge\~=\~\fR), an output that cannot be written, a read of standard input
that fails, or memory exhaustion.
.SH DIAGNOSTICS
A failure ends the program at once with a report on standard error, such as:
@report@
The second line says what failed; the following ones, in which routine and at
which line of which file, the failure first and then its callers. The routine
names, files and lines come from the program's own debug information, which is
why the programs are installed with it. The lines without a name, after
\fBmain\fR, are those of the C library's start-up code.
.SH SEE ALSO
@others@
.PP
.I /usr/share/doc/vehicules/README.md
]=])
else()
  set(page [=[
.TH @title@ 1 "@DATE@" "vehicules @VERSION@" "Commandes de l'utilisateur"
.SH NOM
@PROGRAM@ \- @summary_fr@
.SH SYNOPSIS
.B @PROGRAM@
.SH DESCRIPTION
@description_fr@
.PP
@p@ ne prend aucun argument\~: ceux qui sont donnés sont ignorés. Il lit
les réponses, une ligne chacune, sur l'entrée standard et écrit ses questions
et ses résultats sur la sortie standard, en français\~; chaque ligne qu'il écrit
se termine par CR LF. Il n'écrit aucun fichier et ne lit ni option ni variable
d'environnement. Une marque tient en 255 octets au plus. Après sa dernière
ligne, le programme attend encore une ligne (Entrée), puis se termine.
.SH DIALOGUE
Une exécution, les réponses (en gras) tapées dans un terminal\~:
.PP
.RS
.nf
@dialogue@
.fi
.RE
.PP
puis une dernière Entrée pour finir. Quand les réponses viennent d'un fichier
ou d'un tube, elles ne s'affichent pas, si bien que chaque invite est suivie
de la sortie suivante sur la même ligne.
.PP
À la fin de l'entrée, une réponse texte est vide, un nombre vaut 0 et l'attente
finale se termine aussitôt. Dans un terminal, Ctrl-D en début de ligne termine
l'entrée pour la question posée seulement\~: elle reçoit cette réponse de fin
d'entrée, la question suivante s'affiche aussitôt et la prochaine ligne tapée y
répond. Ctrl-D après du texte transmet ce texte sans terminer la ligne\~; un
second Ctrl-D la termine là. Depuis un fichier ou un tube, l'entrée se termine
avec le fichier, et chaque question qui suit reçoit aussitôt la réponse de fin
d'entrée.
.SH "CODE DE RETOUR"
0 après une exécution normale\~; 217 après un nombre mal formé (comme
\fBabc\fR à la question \fBAge\~=\~\fR), une sortie qui ne peut pas être
écrite, une lecture de l'entrée standard qui échoue ou un manque de mémoire.
.SH DIAGNOSTICS
Un échec termine aussitôt le programme, avec un rapport sur la sortie
d'erreur, par exemple\~:
@report@
La deuxième ligne dit ce qui a échoué\~; les suivantes, dans quelle routine, à
quelle ligne et dans quel fichier, l'échec d'abord, puis ses appelants. Les noms
des routines, les fichiers et les lignes viennent des informations de débogage
du programme lui-même\~: c'est pourquoi les programmes sont installés avec
elles. Les lignes sans nom, après \fBmain\fR, sont celles du code de démarrage
de la bibliothèque C.
.SH "VOIR AUSSI"
@others@
.PP
.I /usr/share/doc/vehicules/README.md
]=])
endif()

string(CONFIGURE "${page}" page @ONLY)
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE "${plain}" "${page}")
execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${plain} failed: ${status}")
endif()
