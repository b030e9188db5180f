// Turkish texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Vibe Coding ile Gölgelendiriciler',
  intro:
    'Çalışma ortamı, uniform değişkenleri ve terminal son işlem hattı hakkında Harrowmint\'e özgü bağlamla bir modelden birkaç Gölgelendirici Laboratuvarı varyantı oluşturmasını isteyin.',
  brief: 'Gölgelendirici açıklaması',
  briefPlaceholder: 'sağa sola yumuşakça salınan yavaş fıçı dönüşü, hafif fosfor parıltısı, metin okunaklı kalsın...',
  note: 'Ayarlar\'daki tema tasarımcısı sağlayıcısını, modelini ve isteğe bağlı öz düzeltme geçişini kullanır. Oluşturucu geçerli gölgelendirici kaynağını ve kullanılabilir uniform değişkenlerini görür; böylece ham Shadertoy kodu yerine Harrowmint ile uyumlu eksiksiz parça gölgelendiricileri döndürebilir.',
  generate: '3 Varyant Oluştur',
  generating: 'Varyantlar Oluşturuluyor...',
  loadVariant: 'Varyantı Yükle',
  saveVariant: 'Varyantı Kaydet',
  briefRequired: 'Gölgelendirici oluşturmadan önce istediğiniz efekti tarif edin.',
  generated_one:
    '{{count}} gölgelendirici varyantı oluşturuldu. Önce {{name}} yüklendi; diğerlerine tıklayarak göz atabilir ve en iyisini tutabilirsiniz.',
  generated_other:
    '{{count}} gölgelendirici varyantı oluşturuldu. Önce {{name}} yüklendi; diğerlerine tıklayarak göz atabilir ve en iyisini tutabilirsiniz.',
  generateFailed: 'Şu anda vibe coding ile gölgelendirici oluşturulamadı.',
};
