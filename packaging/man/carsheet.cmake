# The manual page of carsheet, in English and in French (manpage.cmake lays
# both out). In the dialogue, {braces} mark what the user types.
set(summary_en "enter one car and show it with its tax")
set(summary_fr "saisir une voiture et l'afficher avec sa taxe")
set(description_en [=[
\fBcarsheet\fR enters one car (its brand, age and fiscal horsepower) and shows
it with its tax: 5 per unit of age plus 30 per unit of fiscal horsepower. It
is the first of four programs that teach the modelling of vehicles as
classes: a class with an entry dialogue, a display and a computation.]=])
set(description_fr [=[
\fBcarsheet\fR saisit une voiture (sa marque, son âge et sa puissance fiscale)
et l'affiche avec sa taxe\~: 5 par année d'âge plus 30 par cheval fiscal. C'est
le premier des quatre programmes qui enseignent la modélisation des véhicules
par des classes\~: une classe avec une saisie, un affichage et un calcul.]=])
set(dialogue [=[
Saisie d'une voiture :
Marque = {Alpha}
Age = {10}
Puissance fiscale = {7}
Affichage d'une voiture :
Marque = Alpha
Age = 10
Puissance fiscale = 7
Taxe =  2.6000000000000000E+002]=])
