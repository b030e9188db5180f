// Finnish texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Varjostimien vibe-koodaus',
  intro:
    'Pyydä mallia luomaan muutama Varjostinpajan muunnelma Harrowmintin omalla kontekstilla, joka kertoo ajoympäristöstä, uniform-muuttujista ja päätteen jälkikäsittelyketjusta.',
  brief: 'Varjostimen kuvaus',
  briefPlaceholder: 'hidas tynnyrikierto, joka liukuu pehmeästi vasemmalle ja oikealle, hillitty fosforihehku, teksti pysyy luettavana...',
  note: 'Käyttää asetusten teemasuunnittelijan palveluntarjoajaa, mallia ja valinnaista itsekorjauskierrosta. Generaattori näkee nykyisen varjostimen lähdekoodin sekä käytettävissä olevat uniform-muuttujat, joten se voi palauttaa kokonaisia Harrowmint-yhteensopivia fragmenttivarjostimia pelkän Shadertoy-koodin sijaan.',
  generate: 'Luo 3 muunnelmaa',
  generating: 'Luodaan muunnelmia...',
  loadVariant: 'Lataa muunnelma',
  saveVariant: 'Tallenna muunnelma',
  briefRequired: 'Kuvaile haluamasi tehoste ennen varjostimen luomista.',
  generated_one: 'Luotiin {{count}} varjostinmuunnelma. {{name}} ladataan ensin, joten voit käydä muut läpi ja pitää parhaan.',
  generated_other: 'Luotiin {{count}} varjostinmuunnelmaa. {{name}} ladataan ensin, joten voit käydä muut läpi ja pitää parhaan.',
  generateFailed: 'Vibe-koodattua varjostinta ei voitu luoda juuri nyt.',
};
