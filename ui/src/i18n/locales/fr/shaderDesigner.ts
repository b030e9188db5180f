// French texts of the shader generation panel inside the Atelier de shaders card.

export const shaderDesigner = {
  title: 'Shaders en vibe coding',
  intro:
    'Demandez à un modèle de générer quelques variantes pour l’Atelier de shaders, avec un contexte propre à Harrowmint sur l’environnement d’exécution, les uniforms et la chaîne de post-traitement du terminal.',
  brief: 'Description du shader',
  briefPlaceholder: 'lente rotation en tonneau qui oscille en douceur à gauche et à droite, léger halo de phosphore, texte lisible...',
  note: 'Utilise le fournisseur, le modèle et la passe d’autocorrection facultative du concepteur de thèmes définis dans les Paramètres. Le générateur voit le code actuel du shader ainsi que les uniforms disponibles, afin de renvoyer des fragment shaders complets compatibles avec Harrowmint plutôt que du code Shadertoy brut.',
  generate: 'Générer 3 variantes',
  generating: 'Génération des variantes...',
  loadVariant: 'Charger la variante',
  saveVariant: 'Enregistrer la variante',
  briefRequired: 'Décrivez l’effet souhaité avant de générer un shader.',
  generated_one:
    '{{count}} variante de shader générée. {{name}} est chargée en premier pour que vous puissiez passer les autres en revue et garder la meilleure.',
  generated_many:
    '{{count}} variantes de shader générées. {{name}} est chargée en premier pour que vous puissiez passer les autres en revue et garder la meilleure.',
  generated_other:
    '{{count}} variantes de shader générées. {{name}} est chargée en premier pour que vous puissiez passer les autres en revue et garder la meilleure.',
  generateFailed: 'Impossible de générer un shader en vibe coding pour le moment.',
};
